// Linux: XDG folders, xdg-open, /etc/machine-id and curl.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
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

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads both pipes until each is closed; taking them together means a child
// that fills one while we wait on the other never blocks.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0}};
  std::array<std::string*, 2> sinks{&out, &err};
  std::array<char, 65536> buffer{};
  int open_count = 2;
  while (open_count > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll skips negative descriptors
        --open_count;
      }
    }
  }
}

}  // namespace

std::optional<std::string> setting(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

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

std::optional<std::string> write_file_durably(const std::filesystem::path& file,
                                              std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::error_code(errno, std::generic_category()).message();
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(file.c_str());
    return std::error_code(error, std::generic_category()).message();
  }
  // The new name reaches the disk with its folder; not every file system can
  // flush a folder, and the bytes themselves are already there.
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return std::nullopt;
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

ProcessRun run_captured(std::string_view program, const std::vector<std::string>& args) {
  ProcessRun run;
  std::array<int, 2> out_pipe{-1, -1};
  std::array<int, 2> err_pipe{-1, -1};
  // Close-on-exec, so a process started meanwhile by another command never
  // holds our pipes open.
  if (pipe2(out_pipe.data(), O_CLOEXEC) != 0) {
    run.start_failure = std::strerror(errno);
    return run;
  }
  Fd out_read(out_pipe[0]);
  Fd out_write(out_pipe[1]);
  if (pipe2(err_pipe.data(), O_CLOEXEC) != 0) {
    run.start_failure = std::strerror(errno);
    return run;
  }
  Fd err_read(err_pipe[0]);
  Fd err_write(err_pipe[1]);

  std::string name(program);
  std::vector<std::string> owned(args);
  std::vector<char*> argv;
  argv.push_back(name.data());
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  out_write.reset();
  err_write.reset();
  if (rc != 0) {
    run.start_failure = std::strerror(rc);
    return run;
  }
  drain(out_read.get(), err_read.get(), run.out, run.err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      run.exit_code = -1;
      return run;
    }
  }
  if (WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  } else {
    run.exit_code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  }
  return run;
}

std::string_view transfer_program() { return "curl"; }

std::optional<std::string> start_installer(const std::filesystem::path& file) {
  // The desktop decides how a downloaded installer is opened, as for saved files.
  return open_detached(file.string());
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
