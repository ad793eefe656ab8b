/*
 * POSIX implementation of the test child process. `fork` and `execv` start the program with two
 * pipes as its stdin and stdout, and the parent wraps its own pipe ends in stdio streams. A pid of
 * -1 means there is nothing left to wait for. `wait_for_exit` and `kill_now` set it so the
 * destructor does not wait a second time. The child's stderr stays the test's own.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "child_process.hpp"

namespace solvane::test_support {

// `input` writes to the child's stdin and `output` reads its stdout; both are stdio streams over
// pipe ends.
struct ChildProcess::Native {
  pid_t pid = -1;
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
};

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::filesystem::path>& args)
    : native_(std::make_unique<Native>()) {
  // `argv` points into the strings owned by `texts`, which must stay alive until `execv`.
  std::vector<std::string> texts{program.string()};
  for (const auto& arg : args) texts.push_back(arg.string());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  int to_child[2];
  int from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) throw std::runtime_error("pipe");
  native_->pid = ::fork();
  // In the child, the pipe ends become stdin and stdout. If `execv` fails, `_exit(127)` ends it at
  // once without running the parent's test code or destructors.
  if (native_->pid == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // The parent closed the child's ends first, so end of file on `output` arrives once the child
  // exits.
  native_->input = ::fdopen(to_child[1], "w");
  native_->output = ::fdopen(from_child[0], "r");
}

// Closing input first lets a child that reads until end of file finish before `waitpid`.
ChildProcess::~ChildProcess() {
  if (native_->pid > 0) {
    close_input();
    ::waitpid(native_->pid, nullptr, 0);
  }
  std::fclose(native_->output);
}

void ChildProcess::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), native_->input);
  // Flushing after every write makes the text reach the child at once instead of waiting in the
  // stdio buffer.
  std::fflush(native_->input);
}

std::string ChildProcess::read_line() {
  std::string text;
  // Reads one character at a time up to a newline, which is dropped, or up to end of file.
  for (int c = std::fgetc(native_->output); c != EOF && c != '\n';
       c = std::fgetc(native_->output)) {
    text += static_cast<char>(c);
  }
  return text;
}

void ChildProcess::close_input() {
  if (native_->input != nullptr) std::fclose(native_->input);
  native_->input = nullptr;
}

std::string ChildProcess::read_all() {
  std::string text;
  for (int c = std::fgetc(native_->output); c != EOF; c = std::fgetc(native_->output)) {
    text += static_cast<char>(c);
  }
  return text;
}

int ChildProcess::wait_for_exit() {
  close_input();
  int status = 0;
  ::waitpid(native_->pid, &status, 0);
  native_->pid = -1;
  // A normal exit returns its status; a child ended by a signal, as after `kill_now`, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `SIGKILL` cannot be caught; the `waitpid` reaps the child so no zombie stays behind.
void ChildProcess::kill_now() {
  ::kill(native_->pid, SIGKILL);
  ::waitpid(native_->pid, nullptr, 0);
  close_input();
  native_->pid = -1;
}

std::string unique_name(std::string_view prefix) {
  // The process id as suffix keeps names apart across test runs happening at the same time.
  return std::string(prefix) + std::to_string(::getpid());
}

bool posix_system() { return true; }

void set_environment_variable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);  // NOLINT(concurrency-mt-unsafe): tests, one thread
  } else {
    ::unsetenv(name);  // NOLINT(concurrency-mt-unsafe)
  }
}

std::optional<unsigned> unix_mode(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Keeps only the permission bits, e.g. a regular file with mode 0100644 gives 0644.
  return info.st_mode & 0777;
}

}  // namespace solvane::test_support
