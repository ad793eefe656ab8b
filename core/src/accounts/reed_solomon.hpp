// Reed-Solomon error correction over GF(256) as QR codes use it: field
// polynomial 0x11D, generator element 2, generator roots 2^0 .. 2^(n-1).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace solvane::accounts {

std::uint8_t gf_multiply(std::uint8_t a, std::uint8_t b);
// 2 raised to `exponent` (any integer, taken modulo 255).
std::uint8_t gf_power_of_two(int exponent);

// The `degree` error-correction codewords that follow `data` in a block.
std::vector<std::uint8_t> reed_solomon_codewords(std::span<const std::uint8_t> data, int degree);

}  // namespace solvane::accounts
