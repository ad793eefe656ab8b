/*
 * Computes the SHA-256 hex digest with OpenSSL's EVP interface: one context, then init, a single
 * update over all the bytes, final, and hex encoding of the result.
 */
#include "updates/sha256.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace solvane::host::updates {

std::optional<std::string> sha256_hex(std::string_view bytes) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  // Any failed step, including a failed context allocation, yields nullopt rather than a partial
  // digest, and the unique_ptr frees the context on every path.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) {
    return std::nullopt;
  }
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  // The final call sets size to 32 for SHA-256, so the answer has 64 digits.
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace solvane::host::updates
