// Clock, secure random bytes and the per-user data folder on Windows.
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "solvane/team_server/server.hpp"

namespace solvane::team_server {
namespace {

std::optional<std::filesystem::path> env_path(const wchar_t* name) {
  // Read once at start-up by the host, before other threads change the environment.
  const wchar_t* value = ::_wgetenv(name);  // NOLINT(concurrency-mt-unsafe)
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::int64_t system_now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void os_random_bytes(std::span<std::uint8_t> out) {
  // BCryptGenRandom takes a ULONG count: fill in slices.
  constexpr std::size_t kSlice = 1U << 30;
  for (std::size_t done = 0; done < out.size(); done += kSlice) {
    const ULONG size = static_cast<ULONG>(std::min(kSlice, out.size() - done));
    const NTSTATUS status =
        ::BCryptGenRandom(nullptr, out.data() + done, size, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) {
      throw std::system_error(static_cast<int>(status), std::system_category(),
                              "source aléatoire indisponible");
    }
  }
}

std::optional<std::filesystem::path> default_app_data_dir() {
  if (auto local = env_path(L"LOCALAPPDATA")) return local;
  if (auto profile = env_path(L"USERPROFILE")) return *profile / "AppData" / "Local";
  return std::nullopt;
}

}  // namespace solvane::team_server
