// Any bytes must give a well-formed code and data URL, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "solvane/accounts/qr.hpp"

namespace {

constexpr std::string_view kPrefix = "data:image/svg+xml;charset=utf-8,";

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const solvane::accounts::QrCode code = solvane::accounts::encode_qr(text);
  Require(code.version >= 1 && code.version <= 8);
  Require(code.side == 17 + 4 * code.version);
  Require(code.dark.size() == static_cast<std::size_t>(code.side));
  for (const auto& row : code.dark) {
    Require(row.size() == static_cast<std::size_t>(code.side));
  }
  // The first byte picks the image size so odd sizes get covered too.
  const int size_px = size > 0 ? static_cast<std::int8_t>(data[0]) * 8 : 220;
  const std::string url = solvane::accounts::encode_qr_svg(text, size_px);
  Require(url.starts_with(kPrefix));
  // Percent-encoding leaves no character a URL would choke on.
  Require(url.find_first_of(" <>\"#\n", kPrefix.size()) == std::string::npos);
  return 0;
}
