/*
 * Converts text between UTF-8 and UTF-16 with the Windows code-page functions, and turns system
 * error codes into UTF-8 messages. Each conversion calls the system twice: first with no buffer,
 * to learn the length in units, then again into a string of exactly that size.
 */
#include <windows.h>

#include "solvane/team_server/windows_text.hpp"

namespace solvane::team_server::windows {

std::wstring wide_from_utf8(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string utf8_from_wide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

std::string system_message(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text itself and stores its
  // pointer through the address passed, hence the cast; LocalFree then releases it.
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  ::LocalFree(buffer);
  // The system ends its messages with a line break and often a full stop.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  // A code the system has no text for leaves nothing, so the number itself is reported.
  if (text.empty()) return "erreur système " + std::to_string(code);
  return utf8_from_wide(text);
}

}  // namespace solvane::team_server::windows
