// Text at the edge of the Windows API, which speaks UTF-16: conversions from
// and to the UTF-8 used everywhere else, and the system's own error messages.
// Implemented for Windows only.
#pragma once

#include <string>
#include <string_view>

namespace solvane::team_server::windows {

std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);
// The system's description of an error code (GetLastError, WSAGetLastError), in UTF-8.
std::string system_message(unsigned long code);

}  // namespace solvane::team_server::windows
