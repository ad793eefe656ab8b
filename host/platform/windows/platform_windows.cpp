// Windows: known folders, the shell's opener, the MachineGuid registry value
// and the system's curl.exe, all through the wide (UTF-16) API.
#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/platform.hpp"
#include "solvane/team_server/utf8_path.hpp"
#include "solvane/team_server/windows_text.hpp"

namespace solvane::host::platform {
namespace {

using team_server::windows::system_message;
using team_server::windows::utf8_from_wide;
using team_server::windows::wide_from_utf8;

std::optional<std::filesystem::path> env_path(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> known_folder(const KNOWNFOLDERID& id) {
  wchar_t* raw = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
  const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(raw, ::CoTaskMemFree);
  if (FAILED(result) || raw == nullptr || *raw == L'\0') return std::nullopt;
  return std::filesystem::path(raw);
}

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// One argument as the child's C runtime splits its command line back: quoted,
// with the backslashes before a quote doubled and the quote escaped.
std::wstring quoted_argument(const std::wstring& arg) {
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
  out += L'"';
  return out;
}

std::string read_to_end(HANDLE pipe) {
  std::string text;
  std::array<char, 65536> buffer{};
  DWORD got = 0;
  while (::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) != 0 &&
         got > 0) {
    text.append(buffer.data(), got);
  }
  return text;
}

std::string last_error() { return system_message(::GetLastError()); }

}  // namespace

std::optional<std::string> setting(const char* name) {
  const std::wstring wide_name = wide_from_utf8(name);
  const wchar_t* value = ::_wgetenv(wide_name.c_str());  // NOLINT(concurrency-mt-unsafe): read-only use
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return utf8_from_wide(value);
}

std::filesystem::path documents_base() {
  // %USERPROFILE%\Documents, else %LOCALAPPDATA%, else the temporary folder.
  // For the user's own profile, the Documents folder is asked of the shell,
  // which knows where the user moved it (another drive, a synced folder).
  if (const auto profile = env_path(L"USERPROFILE")) {
    if (profile == known_folder(FOLDERID_Profile)) {
      if (auto documents = known_folder(FOLDERID_Documents)) return *documents;
    }
    return *profile / "Documents";
  }
  if (auto app_data = env_path(L"LOCALAPPDATA")) return *app_data;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path local_app_data() {
  if (auto app_data = env_path(L"LOCALAPPDATA")) return *app_data;
  if (auto app_data = known_folder(FOLDERID_LocalAppData)) return *app_data;
  return std::filesystem::temp_directory_path();
}

std::optional<std::string> write_file_durably(const std::filesystem::path& file,
                                              std::string_view bytes) {
  Handle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) return last_error();
  DWORD error = 0;
  while (!bytes.empty() && error == 0) {
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    const auto chunk =
        static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
    DWORD written = 0;
    if (::WriteFile(handle.get(), bytes.data(), chunk, &written, nullptr) == 0) {
      error = ::GetLastError();
    } else if (written == 0) {
      error = ERROR_WRITE_FAULT;
    } else {
      bytes.remove_prefix(written);
    }
  }
  if (error == 0 && ::FlushFileBuffers(handle.get()) == 0) error = ::GetLastError();
  // Closed here, not by the holder: a failed close is a failed save.
  if (::CloseHandle(handle.release()) == 0 && error == 0) error = ::GetLastError();
  if (error != 0) {
    ::DeleteFileW(file.c_str());
    return system_message(error);
  }
  return std::nullopt;
}

std::optional<std::string> open_detached(std::string_view path_or_url) {
  // The shell's own opener: the text is one argument, never a command line.
  const std::wstring target = wide_from_utf8(path_or_url);
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return std::nullopt;
  return system_message(result == 0 ? ERROR_NOT_ENOUGH_MEMORY : static_cast<DWORD>(result));
}

std::optional<std::string> machine_identifier() {
  std::array<wchar_t, 128> value{};
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value.data(),
                     &size) != ERROR_SUCCESS ||
      value[0] == L'\0') {
    return std::nullopt;
  }
  return utf8_from_wide(value.data());
}

ProcessRun run_captured(std::string_view program, const std::vector<std::string>& args) {
  ProcessRun run;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE raw_out_read = nullptr;
  HANDLE raw_out_write = nullptr;
  HANDLE raw_err_read = nullptr;
  HANDLE raw_err_write = nullptr;
  if (::CreatePipe(&raw_out_read, &raw_out_write, &inherited, 0) == 0) {
    run.start_failure = last_error();
    return run;
  }
  Handle out_read(raw_out_read);
  Handle out_write(raw_out_write);
  if (::CreatePipe(&raw_err_read, &raw_err_write, &inherited, 0) == 0) {
    run.start_failure = last_error();
    return run;
  }
  Handle err_read(raw_err_read);
  Handle err_write(raw_err_write);
  // Only the child's ends are handed down.
  ::SetHandleInformation(out_read.get(), HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(err_read.get(), HANDLE_FLAG_INHERIT, 0);
  Handle nul(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           OPEN_EXISTING, 0, nullptr));

  std::wstring command = quoted_argument(wide_from_utf8(program));
  for (const std::string& arg : args) command += L" " + quoted_argument(wide_from_utf8(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  PROCESS_INFORMATION process{};
  // A program given by its full path is started from there and nowhere else;
  // a bare name is looked up on the search path.
  const std::wstring wide_program = wide_from_utf8(program);
  const bool full_path = wide_program.find(L'\\') != std::wstring::npos;
  const BOOL started =
      ::CreateProcessW(full_path ? wide_program.c_str() : nullptr, command.data(), nullptr, nullptr,
                       TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  const DWORD start_error = ::GetLastError();
  out_write.reset();
  err_write.reset();
  nul.reset();
  if (started == 0) {
    run.start_failure = system_message(start_error);
    return run;
  }
  Handle process_handle(process.hProcess);
  Handle thread_handle(process.hThread);
  // Both pipes at once: a child that fills one while we wait on the other never blocks.
  std::thread errors([&run, pipe = err_read.get()] { run.err = read_to_end(pipe); });
  run.out = read_to_end(out_read.get());
  errors.join();
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  run.exit_code = ::GetExitCodeProcess(process.hProcess, &code) != 0 ? static_cast<int>(code) : -1;
  return run;
}

std::string_view transfer_program() {
  // The curl.exe of the system folder, by its full path: never one lying in
  // the current folder or earlier on the search path.
  static const std::string program = [] {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT size = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (size == 0 || size >= folder.size()) return std::string("C:\\Windows\\System32\\curl.exe");
    folder.resize(size);
    return utf8_from_wide(folder + L"\\curl.exe");
  }();
  return program;
}

std::optional<std::string> start_installer(const std::filesystem::path& file) {
  std::wstring command = quoted_argument(file.wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(file.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
    return last_error();
  }
  // Not waited for: the installer replaces this program.
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return std::nullopt;
}

}  // namespace solvane::host::platform
