// A WebAssembly module of its own for the credential hash, small enough for a
// Web Worker to start at once: a page without WebCrypto then hashes a
// sign-in's independent credentials at the same time on several cores.
// The page writes the secret then the salt (hexadecimal) into the input
// buffer, calls `pbkdf2`, and reads 64 hexadecimal digits from the output.
#include <cstring>
#include <string_view>

#include "solvane/accounts/credential_hash.hpp"

namespace {
constexpr std::size_t kInputBytes = 4096;
char input[kInputBytes];
char output[64];
}  // namespace

extern "C" {

__attribute__((export_name("input_buffer"))) char* input_buffer() { return input; }

__attribute__((export_name("input_capacity"))) unsigned input_capacity() { return kInputBytes; }

__attribute__((export_name("output_buffer"))) char* output_buffer() { return output; }

// 1 when the output holds the hash; 0 for lengths beyond the buffer, an unreadable salt or no iteration.
__attribute__((export_name("pbkdf2"))) int pbkdf2(unsigned secret_len, unsigned salt_len, unsigned iterations) {
  if (secret_len > kInputBytes || salt_len > kInputBytes - secret_len) return 0;
  const auto hex = solvane::accounts::pbkdf2_sha256_hex(std::string_view(input, secret_len),
                                                        std::string_view(input + secret_len, salt_len), iterations);
  if (!hex) return 0;
  std::memcpy(output, hex->data(), sizeof output);
  return 1;
}
}
