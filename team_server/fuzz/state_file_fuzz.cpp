// The state-file loader on arbitrary bytes: read from a real file as at
// start-up, merged into a running state, then written and read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "state_file.hpp"

namespace {

using namespace solvane::team_server;

const std::filesystem::path& folder() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("solvane-state-fuzz-" + std::to_string(::getpid()));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::remove_all(folder());
  const std::optional<std::filesystem::path> app_data = folder();
  const auto path = state_file_path(app_data, "com.veldor.app");
  std::filesystem::create_directories(path->parent_path());
  {
    std::ofstream out(*path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TeamState state;
  state.tables = Json::parse(R"({"module1":[{"id":"r1","version_enregistrement":3}]})");
  load_state_file(state, app_data, 2000);
  // Whatever was read is written back and read again the same.
  const Json content = state_file_content(state);
  TeamState again;
  merge_state_file(again, parse_or_discarded(dump_compact(content), kMaxJsonDepth + 3), 2000);
  if (dump_compact(state_file_content(again)) != dump_compact(content)) std::abort();
  // An unreadable file is kept aside, never dropped.
  if (!state.set_aside_file.empty() && !std::filesystem::exists(state.set_aside_file)) {
    std::abort();
  }
  return 0;
}
