// The Windows platform seam's transfer program: the system folder's curl.exe,
// started by its full path, never a curl.exe lying in the current folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/platform.hpp"
#include "solvane/team_server/windows_text.hpp"

namespace solvane::host::platform {
namespace {

namespace fs = std::filesystem;

fs::path system_folder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT size = ::GetSystemDirectoryW(folder, MAX_PATH);
  return fs::path(std::wstring(folder, size));
}

TEST(TransferProgram, IsTheSystemFoldersCurlByItsFullPath) {
  const fs::path program = fs::path(team_server::windows::wide_from_utf8(transfer_program()));
  EXPECT_TRUE(program.is_absolute()) << transfer_program();
  EXPECT_EQ(program, system_folder() / L"curl.exe");
}

TEST(TransferProgram, NeverStartsACurlFromTheCurrentFolder) {
  // A program that tells its name if it runs, placed as curl.exe here.
  const fs::path here = fs::temp_directory_path() / "solvane-curl-dossier-courant";
  fs::remove_all(here);
  fs::create_directories(here);
  fs::copy_file(system_folder() / L"hostname.exe", here / L"curl.exe");
  const fs::path before = fs::current_path();
  fs::current_path(here);
  const ProcessRun run = run_captured(transfer_program(), {"--version"});
  fs::current_path(before);
  fs::remove_all(here);
  // Either the system has its own curl (which names itself) or nothing ran.
  if (run.start_failure) {
    SUCCEED() << "pas de curl.exe dans le dossier système : " << *run.start_failure;
  } else {
    EXPECT_NE(run.out.find("curl"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace solvane::host::platform
