#include "reed_solomon.hpp"

#include <algorithm>
#include <array>

namespace solvane::accounts {
namespace {

constexpr int kFieldPolynomial = 0x11D;
constexpr int kFieldOrder = 255;  // non-zero elements
constexpr int kMaxDegree = 254;   // a block is at most 255 codewords

struct GfTables {
  // Doubled so that exp[log a + log b] needs no modulo.
  std::array<std::uint8_t, 2 * std::size_t{kFieldOrder}> exp{};
  std::array<std::uint8_t, kFieldOrder + 1> log{};
};

constexpr GfTables BuildTables() {
  GfTables t;
  int x = 1;
  for (int i = 0; i < kFieldOrder; ++i) {
    t.exp[i] = static_cast<std::uint8_t>(x);
    t.exp[i + kFieldOrder] = static_cast<std::uint8_t>(x);
    t.log[x] = static_cast<std::uint8_t>(i);
    x <<= 1;
    if (x > 0xFF) x ^= kFieldPolynomial;
  }
  return t;
}

const GfTables& Tables() {
  static constexpr GfTables kTables = BuildTables();
  return kTables;
}

// Coefficients of prod (x - 2^i), highest degree first, leading 1 included.
std::vector<std::uint8_t> Generator(int degree) {
  std::vector<std::uint8_t> g{1};
  for (int i = 0; i < degree; ++i) {
    const std::uint8_t root = gf_power_of_two(i);
    std::vector<std::uint8_t> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= gf_multiply(g[j], root);
    }
    g = std::move(next);
  }
  return g;
}

}  // namespace

std::uint8_t gf_multiply(std::uint8_t a, std::uint8_t b) {
  if (a == 0 || b == 0) return 0;
  const GfTables& t = Tables();
  return t.exp[t.log[a] + t.log[b]];
}

std::uint8_t gf_power_of_two(int exponent) {
  const int e = ((exponent % kFieldOrder) + kFieldOrder) % kFieldOrder;
  return Tables().exp[e];
}

std::vector<std::uint8_t> reed_solomon_codewords(std::span<const std::uint8_t> data, int degree) {
  degree = std::clamp(degree, 0, kMaxDegree);
  const std::vector<std::uint8_t> generator = Generator(degree);
  // Remainder of data(x) * x^degree divided by the generator, computed as the
  // usual shift register.
  std::vector<std::uint8_t> remainder(degree, 0);
  for (const std::uint8_t byte : data) {
    if (degree == 0) break;
    const std::uint8_t factor = byte ^ remainder.front();
    std::rotate(remainder.begin(), remainder.begin() + 1, remainder.end());
    remainder.back() = 0;
    for (int j = 0; j < degree; ++j) {
      remainder[j] ^= gf_multiply(generator[j + 1], factor);
    }
  }
  return remainder;
}

}  // namespace solvane::accounts
