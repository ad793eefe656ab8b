/*
 * Windows implementation of the test child process. `CreatePipe` makes two pipes, and
 * `CreateProcessW` starts the program with a command line quoted the way the C runtime splits it.
 * A `running` flag plays the part of the POSIX pid, so only an unwaited child is waited for in the
 * destructor. The child writes its stderr to the test's own.
 */
#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "child_process.hpp"

namespace solvane::test_support {
namespace {

// One argument as the C runtime of the child splits its command line.
std::wstring quoted(const std::wstring& arg) {
  // Backslashes are counted, not copied. Before a quote they are doubled plus one, to escape the
  // quote. At the end they are doubled, because the closing quote follows. Elsewhere they are
  // copied as they are. E.g. `a\"b` becomes `"a\\\"b"` and `C:\dir\` becomes `"C:\dir\\"`.
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

// `process` holds the process and thread handles the destructor closes. `input` and `output` are
// the parent's pipe ends.
struct ChildProcess::Native {
  PROCESS_INFORMATION process{};
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  bool running = false;
};

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::filesystem::path>& args)
    : native_(std::make_unique<Native>()) {
  // Pipes are created inheritable; the two calls below then clear inheritance on the parent's
  // ends.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in = nullptr;
  HANDLE child_out = nullptr;
  if (::CreatePipe(&child_in, &native_->input, &inherited, 0) == 0 ||
      ::CreatePipe(&native_->output, &child_out, &inherited, 0) == 0) {
    throw std::runtime_error("pipe");
  }
  // Only the child's ends are handed down.
  ::SetHandleInformation(native_->input, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(native_->output, HANDLE_FLAG_INHERIT, 0);
  // The program path is repeated as the first token because the child reads it as its argv[0].
  std::wstring command = quoted(program.wstring());
  for (const auto& arg : args) command += L" " + quoted(arg.wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  // The child's stderr is the test process's own, so its messages appear in the test output.
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  const BOOL started =
      ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &native_->process);
  ::CloseHandle(child_in);
  ::CloseHandle(child_out);
  // Both child ends are already closed when this throws. The parent's pipe handles stay open.
  if (started == 0) throw std::runtime_error("CreateProcessW");
  native_->running = true;
}

// Closing input before the infinite wait lets a child that reads to end of file terminate.
ChildProcess::~ChildProcess() {
  if (native_->running) {
    close_input();
    ::WaitForSingleObject(native_->process.hProcess, INFINITE);
  }
  ::CloseHandle(native_->output);
  ::CloseHandle(native_->process.hProcess);
  ::CloseHandle(native_->process.hThread);
}

void ChildProcess::write(std::string_view text) {
  // `WriteFile` goes straight to the pipe, so no flush is needed as on POSIX.
  DWORD written = 0;
  ::WriteFile(native_->input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ChildProcess::read_line() {
  std::string text;
  char c = 0;
  DWORD got = 0;
  // One byte per read, so nothing past the newline is taken from the pipe. A failed read, such as
  // after the child exits, ends the line.
  while (::ReadFile(native_->output, &c, 1, &got, nullptr) != 0 && got == 1 && c != '\n') {
    text += c;
  }
  return text;
}

void ChildProcess::close_input() {
  if (native_->input != nullptr) ::CloseHandle(native_->input);
  native_->input = nullptr;
}

std::string ChildProcess::read_all() {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  // Reading stops when `ReadFile` fails or returns no bytes, as happens once the child has exited
  // and its end of the pipe is closed.
  while (::ReadFile(native_->output, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

int ChildProcess::wait_for_exit() {
  close_input();
  ::WaitForSingleObject(native_->process.hProcess, INFINITE);
  native_->running = false;
  DWORD code = 0;
  ::GetExitCodeProcess(native_->process.hProcess, &code);
  // Returns the code as given; after `kill_now` it is the 1 passed to `TerminateProcess`.
  return static_cast<int>(code);
}

void ChildProcess::kill_now() {
  ::TerminateProcess(native_->process.hProcess, 1);
  ::WaitForSingleObject(native_->process.hProcess, INFINITE);
  close_input();
  native_->running = false;
}

std::string unique_name(std::string_view prefix) {
  return std::string(prefix) + std::to_string(::GetCurrentProcessId());
}

// Windows files carry no Unix permission bits.
std::optional<unsigned> unix_mode(const std::filesystem::path&) { return std::nullopt; }

bool posix_system() { return false; }

void set_environment_variable(const char* name, const std::optional<std::string>& value) {
  // Values are UTF-8, as everywhere else; the C runtime keeps its narrow copy
  // of the environment in step. "" removes the variable.
  const auto wide = [](std::string_view text) {
    // A buffer with one UTF-16 unit per input byte is always large enough. It is then cut to the
    // count `MultiByteToWideChar` returns.
    std::wstring out(text.size(), L'\0');
    out.resize(static_cast<std::size_t>(::MultiByteToWideChar(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
        static_cast<int>(out.size()))));
    return out;
  };
  ::_wputenv_s(wide(name).c_str(), value ? wide(*value).c_str() : L"");
}

}  // namespace solvane::test_support
