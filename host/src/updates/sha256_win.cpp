/*
 * Computes the SHA-256 hex digest through Windows CNG. It opens the SHA-256 provider, hashes the
 * whole input in one BCryptHash call, closes the provider and hex-encodes the 32 bytes.
 */
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <array>

#include "updates/sha256.hpp"

namespace solvane::host::updates {

std::optional<std::string> sha256_hex(std::string_view bytes) {
  std::array<unsigned char, 32> digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  // The size is checked before the provider is opened, so this early return has nothing to close;
  // a failed open also returns nothing.
  if (bytes.size() > 0xFFFFFFFFU || !BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(
                                        &algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return std::nullopt;
  }
  // One call over the whole input, whose size a ULONG bounds.
  const NTSTATUS status = ::BCryptHash(
      algorithm, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
      static_cast<ULONG>(bytes.size()), digest.data(), static_cast<ULONG>(digest.size()));
  ::BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!BCRYPT_SUCCESS(status)) return std::nullopt;
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  // Each byte gives two digits, high nibble first: 0xBA gives "ba".
  for (const unsigned char b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0x0F];
  }
  return hex;
}

}  // namespace solvane::host::updates
