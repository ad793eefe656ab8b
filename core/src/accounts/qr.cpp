/*
 * Turns text into a QR symbol in byte mode at error-correction level L with mask 0, using versions
 * 1 to 8 only, and can also render it as SVG wrapped in a percent-encoded data URL. encode_qr
 * picks the smallest version that holds the bytes and cuts longer text to version 8's capacity. It
 * then builds the data codewords, splits them into Reed-Solomon blocks, interleaves them and fills
 * a Grid. The Grid's reserved flags link these steps: function patterns must be drawn first so
 * that codeword placement and masking skip those modules. Format information never changes,
 * because neither the level nor the mask does.
 */
#include "solvane/accounts/qr.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "reed_solomon.hpp"

namespace solvane::accounts {
namespace {

// Text beyond this version's capacity is cut, not refused.
constexpr int kMaxVersion = 8;
constexpr int kQuietZone = 4;  // modules of light margin on every edge
constexpr int kDefaultSizePx = 220;
constexpr int kFinderSize = 7;
constexpr int kTimingLine = 6;  // row and column of the timing patterns
constexpr int kFormatBitCount = 15;
constexpr int kVersionBitCount = 18;
constexpr int kFirstVersionWithVersionBits = 7;
// Level L with mask 0, BCH-protected and XOR-masked; never changes because
// neither the level nor the mask does.
constexpr std::uint32_t kFormatBits = 0x77C4;
// Byte mode uses an 8-bit character count in versions 1 to 9, enough for the 192 bytes version 8
// holds here.
constexpr std::uint32_t kByteModeIndicator = 0b0100;
constexpr int kModeBits = 4;
constexpr int kCountBits = 8;
// The terminator is up to four zero bits, shortened when the data already nearly fills the
// capacity.
constexpr int kMaxTerminatorBits = 4;
// Filler codewords alternate, starting with the first, until the data capacity is reached.
constexpr std::array<std::uint8_t, 2> kPadCodewords{236, 17};
// Mode indicator and byte count take the room of two codewords.
constexpr int kHeaderCodewords = 2;

constexpr std::string_view kDataUrlPrefix = "data:image/svg+xml;charset=utf-8,";
constexpr std::string_view kLightColour = "#FFFFFF";
constexpr std::string_view kDarkColour = "#111318";

// data_codewords is the total across all blocks, which share it evenly; ec_per_block
// error-correction codewords are computed for each block.
struct Version {
  int data_codewords;
  int blocks;
  int ec_per_block;
  std::array<int, 3> alignment_centres;  // unused places are 0
  // How many entries of alignment_centres are in use; an alignment pattern goes at each pair of
  // them.
  int alignment_count;
  std::uint32_t version_bits;  // only for versions 7 and up
};

// Level L figures, index = version - 1.
constexpr std::array<Version, kMaxVersion> kVersions{{
    {19, 1, 7, {}, 0, 0},
    {34, 1, 10, {6, 18}, 2, 0},
    {55, 1, 15, {6, 22}, 2, 0},
    {80, 1, 20, {6, 26}, 2, 0},
    {108, 1, 26, {6, 30}, 2, 0},
    {136, 2, 18, {6, 34}, 2, 0},
    {156, 2, 20, {6, 22, 38}, 3, 0x7C94},
    {194, 2, 24, {6, 24, 42}, 3, 0x85BC},
}};

// Version 1 is 21 modules wide and version 4 is 33.
constexpr int SideOf(int version) { return 17 + 4 * version; }

int ChooseVersion(std::size_t byte_count) {
  // Capacity is the data codewords less the header, so version 1 holds 19 - 2 = 17 bytes. A
  // 56-byte link exceeds version 3's 53 and fits version 4's 78. Empty text picks version 1;
  // anything over 192 bytes falls through to version 8 and is cut by encode_qr.
  for (int v = 1; v <= kMaxVersion; ++v) {
    const auto capacity =
        static_cast<std::size_t>(kVersions[v - 1].data_codewords - kHeaderCodewords);
    if (byte_count <= capacity) return v;
  }
  return kMaxVersion;
}

// Collects bits most significant first. Bytes packs them eight to a byte and drops an unfinished
// last byte, so callers pad to a byte boundary before calling it.
class BitWriter {
 public:
  void Append(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      bits_.push_back(((value >> i) & 1U) != 0);
    }
  }
  [[nodiscard]] std::size_t size() const { return bits_.size(); }

  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out(bits_.size() / 8, 0);
    for (std::size_t i = 0; i < out.size() * 8; ++i) {
      if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80U >> (i % 8));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

std::vector<std::uint8_t> DataCodewords(std::string_view bytes, const Version& version) {
  // Expects bytes to fit the version, which encode_qr ensures by cutting first. For 56 bytes in
  // version 4 (640 bits): 4 + 8 + 448 = 460 bits, and a 4-bit terminator makes 464, already
  // byte-aligned; that is 58 codewords, followed by 22 filler codewords.
  const std::size_t capacity_bits = static_cast<std::size_t>(version.data_codewords) * 8;
  BitWriter w;
  w.Append(kByteModeIndicator, kModeBits);
  w.Append(static_cast<std::uint32_t>(bytes.size()), kCountBits);
  for (const char c : bytes) w.Append(static_cast<unsigned char>(c), 8);
  // The min keeps the terminator inside the capacity when the data nearly fills it.
  const auto terminator = std::min<std::size_t>(kMaxTerminatorBits, capacity_bits - w.size());
  w.Append(0, static_cast<int>(terminator));
  // Adds zero bits up to the next multiple of eight.
  w.Append(0, static_cast<int>((8 - w.size() % 8) % 8));

  std::vector<std::uint8_t> codewords = w.Bytes();
  for (std::size_t i = 0; codewords.size() < static_cast<std::size_t>(version.data_codewords);
       ++i) {
    codewords.push_back(kPadCodewords[i % kPadCodewords.size()]);
  }
  return codewords;
}

// Blocks of equal size, data then error correction, each interleaved
// codeword by codeword across the blocks.
std::vector<std::uint8_t> FinalCodewords(std::span<const std::uint8_t> data,
                                         const Version& version) {
  // Every version in the table splits its data evenly, so integer division loses nothing. Version
  // 8 has 194 codewords in 2 blocks of 97, each with 24 EC codewords, giving 194 + 48 = 242. Data
  // codeword i of every block comes before codeword i + 1 of any block, and all EC codewords
  // follow the data.
  const std::size_t block_size = data.size() / version.blocks;
  std::vector<std::span<const std::uint8_t>> data_blocks;
  std::vector<std::vector<std::uint8_t>> ec_blocks;
  for (int b = 0; b < version.blocks; ++b) {
    data_blocks.push_back(data.subspan(b * block_size, block_size));
    ec_blocks.push_back(reed_solomon_codewords(data_blocks.back(), version.ec_per_block));
  }
  std::vector<std::uint8_t> out;
  out.reserve(data.size() + static_cast<std::size_t>(version.blocks) * version.ec_per_block);
  for (std::size_t i = 0; i < block_size; ++i) {
    for (const auto& block : data_blocks) out.push_back(block[i]);
  }
  for (int i = 0; i < version.ec_per_block; ++i) {
    for (const auto& block : ec_blocks) out.push_back(block[i]);
  }
  return out;
}

// Keeps each module's colour and whether a function pattern owns it. Only SetFunction sets the
// owner flag, so placement and masking, which skip owned modules, depend on every function pattern
// being drawn first.
class Grid {
 public:
  explicit Grid(int side)
      : side_(side),
        dark_(side, std::vector<bool>(side, false)),
        reserved_(side, std::vector<bool>(side, false)) {}

  [[nodiscard]] int side() const { return side_; }
  [[nodiscard]] bool InBounds(int row, int col) const {
    return row >= 0 && row < side_ && col >= 0 && col < side_;
  }
  [[nodiscard]] bool reserved(int row, int col) const { return reserved_[row][col]; }

  // A module that belongs to a function pattern: data never goes there.
  void SetFunction(int row, int col, bool dark) {
    dark_[row][col] = dark;
    reserved_[row][col] = true;
  }
  void SetData(int row, int col, bool dark) { dark_[row][col] = dark; }
  void Flip(int row, int col) { dark_[row][col] = !dark_[row][col]; }

  // Rvalue-qualified: it moves the colours out and leaves the grid unusable, so it is called on
  // std::move(grid) as the last step.
  std::vector<std::vector<bool>> TakeModules() && { return std::move(dark_); }

 private:
  int side_;
  std::vector<std::vector<bool>> dark_;
  std::vector<std::vector<bool>> reserved_;
};

// Finder with its one-module light separator, clipped at the symbol edge.
void DrawFinder(Grid& grid, int top, int left) {
  // Loops from -1 to 7 to take in the separator. ring is the distance from the centre (3,3): 0 and
  // 1 give the dark 3x3 core, 2 the light ring, 3 the dark outer ring and 4 the light separator.
  // Separator modules that fall outside the symbol are skipped.
  for (int dr = -1; dr <= kFinderSize; ++dr) {
    for (int dc = -1; dc <= kFinderSize; ++dc) {
      const int row = top + dr;
      const int col = left + dc;
      if (!grid.InBounds(row, col)) continue;
      const int ring = std::max(std::abs(dr - 3), std::abs(dc - 3));
      grid.SetFunction(row, col, ring != 2 && ring != 4);
    }
  }
}

void DrawAlignment(Grid& grid, int centre_row, int centre_col) {
  // A 5x5 pattern with a dark centre, a light ring at distance 1 and a dark ring at distance 2.
  // There is no bounds check; the table's centres keep it inside.
  for (int dr = -2; dr <= 2; ++dr) {
    for (int dc = -2; dc <= 2; ++dc) {
      grid.SetFunction(centre_row + dr, centre_col + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
    }
  }
}

void DrawAlignments(Grid& grid, const Version& version) {
  // Centres are combined in every pair, row by column. Version 2 has {6, 18}: (6,6), (6,18) and
  // (18,6) overlap finders, so only (18,18) is drawn. Version 7's three centres give nine pairs
  // less three, so six patterns.
  const int n = version.alignment_count;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Three corners of the grid of centres sit on finder patterns.
      const bool on_finder = (i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0);
      if (on_finder) continue;
      DrawAlignment(grid, version.alignment_centres[i], version.alignment_centres[j]);
    }
  }
}

void DrawTiming(Grid& grid) {
  // Runs between the separators, from 8 to side - 9, dark on even indices; in a 21-wide symbol
  // that is indices 8 to 12.
  for (int i = kFinderSize + 1; i < grid.side() - kFinderSize - 1; ++i) {
    grid.SetFunction(kTimingLine, i, i % 2 == 0);
    grid.SetFunction(i, kTimingLine, i % 2 == 0);
  }
}

// Both copies of the 15 format bits, bit 0 being the least significant.
void DrawFormat(Grid& grid) {
  // The first copy wraps the top-left finder: bits 0-5 go down column 8, then rows 7 and 8 and
  // column 7, then bits 9-14 go leftward along row 8 at columns 5 to 0, stepping over the timing
  // row and column 6. In the second copy, bits 0-7 run along row 8 from the right edge and bits
  // 8-14 run down column 8, ending on the bottom row.
  const int side = grid.side();
  auto bit = [](int i) { return ((kFormatBits >> i) & 1U) != 0; };
  for (int i = 0; i <= 5; ++i) grid.SetFunction(i, 8, bit(i));
  grid.SetFunction(7, 8, bit(6));
  grid.SetFunction(8, 8, bit(7));
  grid.SetFunction(8, 7, bit(8));
  for (int i = 9; i < kFormatBitCount; ++i) grid.SetFunction(8, 14 - i, bit(i));

  for (int i = 0; i <= 7; ++i) grid.SetFunction(8, side - 1 - i, bit(i));
  for (int i = 8; i < kFormatBitCount; ++i) {
    grid.SetFunction(side - 15 + i, 8, bit(i));
  }
  grid.SetFunction(side - 8, 8, true);  // the dark module
}

void DrawVersionBits(Grid& grid, std::uint32_t bits) {
  // Bit i goes to row i / 3, column side - 11 + i % 3 of the top-right 6x3 block, and to the
  // transposed place in the bottom-left block.
  const int side = grid.side();
  for (int i = 0; i < kVersionBitCount; ++i) {
    const bool dark = ((bits >> i) & 1U) != 0;
    const int a = i / 3;
    const int b = side - 11 + i % 3;
    grid.SetFunction(a, b, dark);
    grid.SetFunction(b, a, dark);
  }
}

void DrawFunctionPatterns(Grid& grid, int version) {
  // far is the top-left corner of the right and bottom finders. Everything drawn here is reserved,
  // so this must run before PlaceCodewords and ApplyMask0, which skip reserved modules.
  const int far = grid.side() - kFinderSize;
  DrawFinder(grid, 0, 0);
  DrawFinder(grid, 0, far);
  DrawFinder(grid, far, 0);
  DrawTiming(grid);
  DrawAlignments(grid, kVersions[version - 1]);
  // Format bits never change, so they are drawn here as function modules
  // and the mask leaves them alone.
  DrawFormat(grid);
  if (version >= kFirstVersionWithVersionBits) {
    DrawVersionBits(grid, kVersions[version - 1].version_bits);
  }
}

// Two-column zigzag from the bottom-right corner, skipping the vertical
// timing column; leftover places (remainder bits) stay light.
void PlaceCodewords(Grid& grid, std::span<const std::uint8_t> codewords) {
  // Places bits most significant first. Within each two-column strip the right column comes before
  // the left, and each strip reverses direction, starting upward.
  const int side = grid.side();
  const std::size_t bit_count = codewords.size() * 8;
  std::size_t next = 0;
  bool upward = true;
  for (int right = side - 1; right >= 1; right -= 2) {
    // side is odd, so right steps over even columns down to 6; there it moves to 5, the strips
    // become 5-4, 3-2 and 1-0, and column 6 holds no data.
    if (right == kTimingLine) right = kTimingLine - 1;
    for (int step = 0; step < side; ++step) {
      const int row = upward ? side - 1 - step : step;
      for (int col = right; col >= right - 1; --col) {
        if (grid.reserved(row, col)) continue;
        // Once every bit has been placed, the remaining free modules stay as they are, light.
        if (next < bit_count) {
          const bool bit = ((codewords[next / 8] >> (7 - next % 8)) & 1U) != 0;
          grid.SetData(row, col, bit);
          ++next;
        }
      }
    }
    upward = !upward;
  }
}

void ApplyMask0(Grid& grid) {
  for (int row = 0; row < grid.side(); ++row) {
    for (int col = 0; col < grid.side(); ++col) {
      // Flips data modules where row + col is even; function modules, format bits included, keep
      // their colours.
      if (!grid.reserved(row, col) && (row + col) % 2 == 0) grid.Flip(row, col);
    }
  }
}

// crispEdges: anti-aliasing would otherwise leave hairlines between
// adjacent squares.
std::string SvgDocument(const QrCode& code, int size_px) {
  // size_px only sets the displayed width and height. The viewBox is side plus a 4-module margin
  // on each edge, so version 4 (33) gives 41 with one unit per module. Each dark module becomes
  // one 1x1 square in a single path, shifted by the margin.
  const std::string size = std::to_string(size_px);
  const std::string box = std::to_string(code.side + 2 * kQuietZone);
  std::string svg;
  svg.reserve(256 + static_cast<std::size_t>(code.side) * code.side * 12);
  svg += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + R"(" height=")" + size +
         R"(" viewBox="0 0 )" + box + ' ' + box + R"(" shape-rendering="crispEdges">)";
  svg += R"(<rect width=")" + box + R"(" height=")" + box + R"(" fill=")" +
         std::string(kLightColour) + R"("/>)";
  svg += R"(<path fill=")" + std::string(kDarkColour) + R"(" d=")";
  for (int row = 0; row < code.side; ++row) {
    for (int col = 0; col < code.side; ++col) {
      if (!code.dark[row][col]) continue;
      svg += 'M' + std::to_string(col + kQuietZone) + ' ' + std::to_string(row + kQuietZone) +
             "h1v1h-1z";
    }
  }
  svg += "\"/></svg>";
  return svg;
}

// The characters encodeURIComponent leaves alone, so the front end and the
// browser read the URL the same way.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string PercentEncode(std::string_view text) {
  // Every byte outside the unreserved set, including each byte of a UTF-8 sequence, becomes % and
  // two uppercase hex digits: < gives %3C and a space %20.
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

QrCode encode_qr(std::string_view text) {
  // The version is chosen on the full length, so an over-long text gets version 8 and is then cut
  // at a byte boundary, which can split a multi-byte UTF-8 character.
  const int version = ChooseVersion(text.size());
  const Version& info = kVersions[version - 1];
  const std::string_view bytes =
      text.substr(0, static_cast<std::size_t>(info.data_codewords - kHeaderCodewords));

  const std::vector<std::uint8_t> data = DataCodewords(bytes, info);
  const std::vector<std::uint8_t> codewords = FinalCodewords(data, info);

  Grid grid(SideOf(version));
  DrawFunctionPatterns(grid, version);
  PlaceCodewords(grid, codewords);
  ApplyMask0(grid);
  return QrCode{version, grid.side(), std::move(grid).TakeModules()};
}

std::string encode_qr_svg(std::string_view text, int size_px) {
  // Zero or negative sizes fall back to 220 pixels.
  if (size_px <= 0) size_px = kDefaultSizePx;
  return std::string(kDataUrlPrefix) + PercentEncode(SvgDocument(encode_qr(text), size_px));
}

}  // namespace solvane::accounts
