// QR code (model 2) for the join link of a team invitation: byte mode, level
// L, versions 1 to 8 and mask 0 only, which is all a link on the local
// network needs and keeps the encoder small enough to read in one sitting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace solvane::accounts {

struct QrCode {
  int version = 0;
  int side = 0;                         // modules per side, without the quiet zone
  std::vector<std::vector<bool>> dark;  // row-major, dark[row][column]
};

// The text is taken as raw bytes; beyond 192 bytes it is cut to fit version 8.
QrCode encode_qr(std::string_view text);

// The code as an SVG image of size_px square, percent-encoded in a data URL.
// A size_px of zero or less gives the default size.
std::string encode_qr_svg(std::string_view text, int size_px = 220);

}  // namespace solvane::accounts
