// PBKDF2-HMAC-SHA-256 of a credential, for pages without WebCrypto: the same
// digits as WebCrypto's deriveBits with the same secret, salt and count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::accounts {

// 64 lower-case hexadecimal digits; nullopt when the salt is not hexadecimal
// (an even number of digits) or the count is zero.
std::optional<std::string> pbkdf2_sha256_hex(std::string_view secret, std::string_view salt_hex,
                                             std::uint32_t iterations);

// SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace solvane::accounts
