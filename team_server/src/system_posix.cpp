// Clock, secure random bytes and the per-user data folder on POSIX systems.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "solvane/team_server/server.hpp"

namespace solvane::team_server {
namespace {

// Loops because getrandom may return fewer bytes than asked; EINTR retries, and any other failure
// or a zero return gives false so the caller falls back to the device file.
bool fill_from_getrandom(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A short read just continues; the descriptor is closed on every path after opening, and the
// result is true only when every byte arrived.
bool fill_from_urandom(std::span<std::uint8_t> out) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == out.size();
}

std::optional<std::filesystem::path> env_path(const char* name) {
  // Read once at start-up by the host, before other threads change the environment.
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
  // An unset or empty variable counts as absent, so the next choice in the fallback chain is
  // tried.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::int64_t system_now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void os_random_bytes(std::span<std::uint8_t> out) {
  if (fill_from_getrandom(out) || fill_from_urandom(out)) return;
  throw std::system_error(errno, std::generic_category(), "source aléatoire indisponible");
}

// Order of choice: LOCALAPPDATA, then XDG_DATA_HOME as given, then HOME with .local/share appended
// (HOME=/home/u gives /home/u/.local/share); nullopt when all three are absent.
std::optional<std::filesystem::path> default_app_data_dir() {
  if (auto local = env_path("LOCALAPPDATA")) return local;
  if (auto data = env_path("XDG_DATA_HOME")) return data;
  if (auto home = env_path("HOME")) return *home / ".local" / "share";
  return std::nullopt;
}

}  // namespace solvane::team_server
