// SHA-256 of a downloaded file: OpenSSL on Linux, the system's CNG on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solvane::host::updates {

// 64 lower-case hexadecimal digits; nothing if the library fails.
std::optional<std::string> sha256_hex(std::string_view bytes);

}  // namespace solvane::host::updates
