/*
 * Computes SHA-256 digests and PBKDF2-HMAC-SHA256 keys, each returned as lowercase hex. compress
 * folds one 64-byte block into an eight-word state. finish pads and hashes the rest of a message
 * whose first prefix_bytes were already compressed. That split lets pbkdf2_sha256_hex hash the
 * HMAC inner and outer pad blocks once, then resume from those two states on every iteration.
 */
#include "solvane/accounts/credential_hash.hpp"

#include <array>
#include <cstring>
#include <vector>

namespace solvane::accounts {
namespace {

using State = std::array<std::uint32_t, 8>;
using Block = std::array<std::uint32_t, 16>;

// One constant per round of compress, added in that round together with its schedule word.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
constexpr State kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kDigestBytes = 32;

// Only called with n between 2 and 25, so neither shift reaches 32 bits.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(State& s, const Block& in) {
  // The first 16 schedule words are the block itself; each later word mixes four earlier ones.
  std::array<std::uint32_t, 64> w{};
  for (int t = 0; t < 16; ++t) w[t] = in[t];
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t x = w[t - 15];
    const std::uint32_t y = w[t - 2];
    w[t] = w[t - 16] + (rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3)) + w[t - 7] +
           (rotr(y, 17) ^ rotr(y, 19) ^ (y >> 10));
  }
  std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
    const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the round result back into the incoming state chains this block onto the blocks before
  // it.
  s[0] += a;
  s[1] += b;
  s[2] += c;
  s[3] += d;
  s[4] += e;
  s[5] += f;
  s[6] += g;
  s[7] += h;
}

// Reads 64 bytes as sixteen big-endian words; the caller must supply at least 64 readable bytes.
Block block_of(const unsigned char* bytes) {
  Block out{};
  for (std::size_t i = 0; i < 16; ++i) {
    out[i] = (std::uint32_t{bytes[i * 4]} << 24) | (std::uint32_t{bytes[i * 4 + 1]} << 16) |
             (std::uint32_t{bytes[i * 4 + 2]} << 8) | std::uint32_t{bytes[i * 4 + 3]};
  }
  return out;
}

// SHA-256 of `prefix_state` (the state after `prefix_bytes` already hashed) continued with `data`.
State finish(State s, std::uint64_t prefix_bytes, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> tail(data);
  // The length field counts the already hashed prefix too. For example, 3 bytes with no prefix
  // become 3 + 1 bytes, zero-padded to 56, plus 8 length bytes: one block. Data of 56 bytes or
  // more spills into a second block.
  const std::uint64_t bits = (prefix_bytes + data.size()) * 8;
  tail.push_back(0x80);
  while (tail.size() % kBlockBytes != 56) tail.push_back(0);
  for (int i = 7; i >= 0; --i) tail.push_back(static_cast<unsigned char>(bits >> (i * 8)));
  for (std::size_t off = 0; off < tail.size(); off += kBlockBytes) compress(s, block_of(&tail[off]));
  return s;
}

// Writes each state word out as four big-endian bytes, giving the 32-byte digest.
std::vector<unsigned char> bytes_of(const State& s) {
  std::vector<unsigned char> out(kDigestBytes);
  for (std::size_t i = 0; i < 8; ++i) {
    for (std::size_t j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<unsigned char>(s[i] >> (24 - 8 * j));
  }
  return out;
}

std::string hex_of(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
  }
  return out;
}

// Accepts upper- and lowercase digits; an odd length or any non-hex character gives no bytes.
std::optional<std::vector<unsigned char>> bytes_of_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<unsigned char> out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]);
    const int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return out;
}

// The state after one block of the key XOR-ed with `pad`.
State pad_state(const std::array<unsigned char, kBlockBytes>& key, unsigned char pad) {
  std::array<unsigned char, kBlockBytes> padded{};
  for (std::size_t i = 0; i < kBlockBytes; ++i) padded[i] = key[i] ^ pad;
  State s = kInitial;
  compress(s, block_of(padded.data()));
  return s;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  return hex_of(bytes_of(finish(kInitial, 0, std::vector<unsigned char>(bytes.begin(), bytes.end()))));
}

std::optional<std::string> pbkdf2_sha256_hex(std::string_view secret, std::string_view salt_hex,
                                             std::uint32_t iterations) {
  const auto salt = bytes_of_hex(salt_hex);
  // An unreadable salt or zero iterations yields no key rather than a weak or undefined one.
  if (!salt || iterations == 0) return std::nullopt;

  std::array<unsigned char, kBlockBytes> key{};
  // A secret longer than one block is replaced by its 32-byte digest; any key is then zero-filled
  // to 64 bytes.
  if (secret.size() > kBlockBytes) {
    const auto digest =
        bytes_of(finish(kInitial, 0, std::vector<unsigned char>(secret.begin(), secret.end())));
    std::memcpy(key.data(), digest.data(), digest.size());
  } else {
    std::memcpy(key.data(), secret.data(), secret.size());
  }
  const State inner = pad_state(key, 0x36);
  const State outer = pad_state(key, 0x5c);

  // U1 = HMAC(secret, salt || 00 00 00 01).
  std::vector<unsigned char> first(*salt);
  first.insert(first.end(), {0, 0, 0, 1});
  // The inner hash resumes after the 64-byte pad block, which is why 64 is passed as the prefix
  // length; its digest then feeds the outer hash the same way.
  State u = finish(outer, kBlockBytes, bytes_of(finish(inner, kBlockBytes, first)));
  State result = u;

  // Every later U hashes one 32-byte digest after a pad block: the padding
  // and the length (96 bytes) never change, so the blocks are built once.
  Block block{};
  // State words are already the digest's big-endian words, so u is copied straight into words 0 to
  // 7. Word 8 holds the 0x80 padding byte, and word 15 holds 768 bits, the 96 bytes of pad block
  // plus digest.
  block[8] = 0x80000000;
  block[15] = (kBlockBytes + kDigestBytes) * 8;
  for (std::uint32_t n = 1; n < iterations; ++n) {
    for (int i = 0; i < 8; ++i) block[i] = u[i];
    State s = inner;
    compress(s, block);
    for (int i = 0; i < 8; ++i) block[i] = s[i];
    u = outer;
    compress(u, block);
    for (int i = 0; i < 8; ++i) result[i] ^= u[i];
  }
  // Only the first 32-byte output block of PBKDF2 is produced, so the key is always 64 hex
  // characters.
  return hex_of(bytes_of(result));
}

}  // namespace solvane::accounts
