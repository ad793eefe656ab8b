// Linux: XDG folders, xdg-open and /etc/machine-id.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/platform.hpp"

extern char** environ;

namespace solvane::host::platform {
namespace {

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path home() {
  return env_path("HOME").value_or(std::filesystem::temp_directory_path());
}

std::filesystem::path xdg_data_home() {
  return env_path("XDG_DATA_HOME").value_or(home() / ".local" / "share");
}

}  // namespace

std::filesystem::path documents_base() {
  // The same chain as on Windows when its variables are set (tests and
  // portable set-ups rely on it), then the XDG places.
  if (auto profile = env_path("USERPROFILE")) return *profile / "Documents";
  if (auto app_data = env_path("LOCALAPPDATA")) return *app_data;
  if (auto documents = env_path("XDG_DOCUMENTS_DIR")) return *documents;
  if (auto h = env_path("HOME")) return *h / "Documents";
  if (auto data = env_path("XDG_DATA_HOME")) return *data;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path local_app_data() {
  if (auto app_data = env_path("LOCALAPPDATA")) return *app_data;
  return xdg_data_home();
}

std::optional<std::string> open_detached(std::string_view path_or_url) {
  // xdg-open runs in its own session with no shell in between, so the
  // address is one argument and never a command line.
  const std::string target(path_or_url);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
  const int rc = posix_spawnp(&pid, "xdg-open", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return std::string(std::strerror(rc));
  // Reap it in the background so no zombie is left; the wait never blocks the caller.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return std::nullopt;
}

std::optional<std::string> machine_identifier() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  return std::nullopt;
}

}  // namespace solvane::host::platform
