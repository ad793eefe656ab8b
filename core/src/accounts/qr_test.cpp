/*
 * Tests the QR encoder: version choice at every capacity boundary, truncation at 192 bytes, and
 * format and version information read back from the module grid. It also checks the Reed-Solomon
 * codewords against a published block and by syndromes, and checks the SVG markup. A round-trip
 * test writes each code's SVG to a temporary folder, renders it with rsvg-convert and decodes it
 * with zbarimg from one shell script. It then compares the decoded bytes with the input cut to 192
 * bytes. That test runs only on POSIX systems and fails when either tool is missing.
 */
#include "solvane/accounts/qr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "reed_solomon.hpp"

namespace solvane::accounts {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "data:image/svg+xml;charset=utf-8,";
constexpr std::string_view kJoinLink = "http://192.168.1.23:47820/rejoindre-equipe?invite=123456";
// Version 8 holds 194 data codewords, less two for the header.
constexpr std::size_t kMaxBytes = 192;

// Byte counts each version holds, from the level L capacities.
struct VersionRange {
  int version;
  std::size_t min_bytes;
  std::size_t max_bytes;
};
// Each maximum is the version's data codewords less two, and each minimum is one more than the
// previous maximum, so both ends of every range get tested.
constexpr std::array<VersionRange, 8> kRanges{{
    {1, 0, 17},
    {2, 18, 32},
    {3, 33, 53},
    {4, 54, 78},
    {5, 79, 106},
    {6, 107, 134},
    {7, 135, 154},
    {8, 155, 192},
}};

// ASCII that looks like the links the screen encodes.
std::string LinkText(std::size_t n) {
  std::string s;
  while (s.size() < n) s += kJoinLink;
  return s.substr(0, n);
}

// Every byte value, NUL and invalid UTF-8 included.
std::string BinaryText(std::size_t n) {
  std::string s(n, '\0');
  // 73 is odd, so the step is coprime with 256 and any 256 consecutive bytes hold every value
  // once; the first two are 11 and 84.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 73 + 11) % 256);
  return s;
}

std::string PercentDecode(std::string_view s) {
  // Turns each %XX into its byte, with stoi reading the two hex digits; other characters pass
  // through unchanged.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string SvgOf(std::string_view text, int size_px) {
  // Fails the test on a wrong prefix, then returns the decoded SVG markup.
  const std::string url = encode_qr_svg(text, size_px);
  EXPECT_TRUE(url.starts_with(kPrefix));
  return PercentDecode(std::string_view(url).substr(kPrefix.size()));
}

std::uint32_t ReadBits(const QrCode& code, const std::vector<std::pair<int, int>>& places) {
  // Place i sets bit i, least significant first, matching the order DrawFormat writes.
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const auto [row, col] = places[i];
    if (code.dark[row][col]) bits |= 1U << i;
  }
  return bits;
}

// The two copies of the format bits, bit 0 first.
std::array<std::uint32_t, 2> ReadFormat(const QrCode& code) {
  // Lists the same places as the encoder, written out separately, stepping over row 6 and column 6
  // where the timing lines run.
  const int s = code.side;
  std::vector<std::pair<int, int>> first;
  std::vector<std::pair<int, int>> second;
  for (int r : {0, 1, 2, 3, 4, 5, 7, 8}) first.emplace_back(r, 8);
  for (int c : {7, 5, 4, 3, 2, 1, 0}) first.emplace_back(8, c);
  for (int i = 0; i < 8; ++i) second.emplace_back(8, s - 1 - i);
  for (int i = 8; i < 15; ++i) second.emplace_back(s - 15 + i, 8);
  return {ReadBits(code, first), ReadBits(code, second)};
}

std::array<std::uint32_t, 2> ReadVersionBits(const QrCode& code) {
  std::vector<std::pair<int, int>> top_right;
  std::vector<std::pair<int, int>> bottom_left;
  // The top-right block is read in rows of three, and the bottom-left block as its transpose.
  for (int i = 0; i < 18; ++i) {
    top_right.emplace_back(i / 3, code.side - 11 + i % 3);
    bottom_left.emplace_back(code.side - 11 + i % 3, i / 3);
  }
  return {ReadBits(code, top_right), ReadBits(code, bottom_left)};
}

TEST(QrEncoder, PicksTheSmallestVersionThatHoldsTheBytes) {
  struct Case {
    std::size_t bytes;
    int version;
  };
  // Besides both ends of each range, 56 bytes must give version 4, and 300 or a million bytes must
  // give version 8; every grid must be square.
  std::vector<Case> cases = {{kJoinLink.size(), 4}, {300, 8}, {1'000'000, 8}};
  for (const auto& r : kRanges) {
    cases.push_back({r.min_bytes, r.version});
    cases.push_back({r.max_bytes, r.version});
  }
  for (const auto& c : cases) {
    const QrCode code = encode_qr(BinaryText(c.bytes));
    EXPECT_EQ(code.version, c.version) << c.bytes << " bytes";
    EXPECT_EQ(code.side, 17 + 4 * c.version) << c.bytes << " bytes";
    ASSERT_EQ(code.dark.size(), static_cast<std::size_t>(code.side));
    for (const auto& row : code.dark) {
      ASSERT_EQ(row.size(), static_cast<std::size_t>(code.side));
    }
  }
  EXPECT_EQ(kJoinLink.size(), 56U);
  EXPECT_EQ(encode_qr(kJoinLink).side, 33);
}

TEST(QrEncoder, TextBeyondVersion8IsCutTo192Bytes) {
  const std::string long_text = LinkText(300);
  // The long text's modules must equal those of its first 192 bytes, so nothing past the capacity
  // reaches the symbol.
  EXPECT_EQ(encode_qr(long_text).dark, encode_qr(long_text.substr(0, kMaxBytes)).dark);
}

TEST(QrEncoder, FormatAndVersionInformationNeverChange) {
  for (const auto& r : kRanges) {
    // Both ends of each range, with printable and with binary data, so that neither the length nor
    // the content changes the format and version bits.
    for (const std::string& text : {LinkText(r.min_bytes), BinaryText(r.max_bytes)}) {
      const QrCode code = encode_qr(text);
      const auto format = ReadFormat(code);
      EXPECT_EQ(format[0], 0x77C4U) << "version " << code.version;
      EXPECT_EQ(format[1], 0x77C4U) << "version " << code.version;
      EXPECT_TRUE(code.dark[code.side - 8][8]) << "dark module";
      if (code.version >= 7) {
        const std::uint32_t expected = code.version == 7 ? 0x7C94U : 0x85BCU;
        EXPECT_EQ(ReadVersionBits(code), (std::array{expected, expected}));
      }
    }
  }
}

TEST(QrReedSolomon, MatchesAPublishedBlock) {
  // "HELLO WORLD" at 1-M: its 16 data codewords and 10 published EC codewords.
  const std::vector<std::uint8_t> data = {32, 91, 11,  120, 209, 114, 220, 77,
                                          67, 64, 236, 17,  236, 17,  236, 17};
  const std::vector<std::uint8_t> ec = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
  EXPECT_EQ(reed_solomon_codewords(data, 10), ec);
}

// A valid block, read as a polynomial, vanishes at every generator root.
TEST(QrReedSolomon, EveryBlockHasZeroSyndromes) {
  // The degrees are the EC counts of the version table plus 10, and the lengths include the block
  // sizes 19, 34, 68 and 97.
  for (const int degree : {7, 10, 15, 18, 20, 24, 26}) {
    for (const std::size_t length : {19U, 34U, 68U, 97U}) {
      const std::string text = BinaryText(length + degree);
      std::vector<std::uint8_t> block(text.begin(),
                                      text.begin() + static_cast<std::ptrdiff_t>(length));
      const auto ec = reed_solomon_codewords(block, degree);
      ASSERT_EQ(ec.size(), static_cast<std::size_t>(degree));
      block.insert(block.end(), ec.begin(), ec.end());
      for (int i = 0; i < degree; ++i) {
        std::uint8_t value = 0;
        for (const std::uint8_t c : block) {
          // Horner evaluation of the whole block at 2^i; a nonzero result means the EC codewords
          // are not the remainder by the generator.
          value = gf_multiply(value, gf_power_of_two(i)) ^ c;
        }
        EXPECT_EQ(value, 0) << "degree " << degree << " root 2^" << i;
      }
    }
  }
}

TEST(QrSvg, DrawsOneUnitSquarePerDarkModuleInsideTheQuietZone) {
  // The 56-byte link gives version 4, that is 33 modules plus an 8-module margin, so the viewBox
  // is 41. After the quiet-zone shift, the finder's top-left module sits at 4,4.
  const QrCode code = encode_qr(kJoinLink);
  const std::string svg = SvgOf(kJoinLink, 200);
  EXPECT_NE(svg.find(R"(width="200" height="200")"), std::string::npos);
  EXPECT_NE(svg.find(R"(viewBox="0 0 41 41")"), std::string::npos);
  EXPECT_NE(svg.find(R"(<rect width="41" height="41" fill="#FFFFFF"/>)"), std::string::npos);
  EXPECT_NE(svg.find(R"(<path fill="#111318" d=")"), std::string::npos);

  std::size_t dark = 0;
  for (const auto& row : code.dark) dark += std::count(row.begin(), row.end(), true);
  std::size_t squares = 0;
  for (auto at = svg.find("h1v1h-1z"); at != std::string::npos; at = svg.find("h1v1h-1z", at + 1)) {
    ++squares;
  }
  EXPECT_EQ(squares, dark);
  EXPECT_NE(svg.find("M4 4h1v1h-1z"), std::string::npos) << "finder corner";
}

TEST(QrSvg, NonPositiveSizeFallsBackToTheDefault) {
  for (const int size : {0, -1, -220}) {
    // 0, -1 and -220 must all give the same URL as the default size.
    EXPECT_EQ(encode_qr_svg("x", size), encode_qr_svg("x")) << size;
  }
  EXPECT_NE(SvgOf("x", 220).find(R"(width="220")"), std::string::npos);
}

class TempDir {
 public:
  // Removes any leftover folder of the same name first. If the folder cannot be created, the path
  // is cleared so the test can detect it and the destructor does nothing. Copying is deleted so
  // that only one owner removes the folder.
  TempDir() : path_(fs::temp_directory_path() / solvane::test_support::unique_name("qr_test_")) {
    std::error_code failed;
    fs::remove_all(path_, failed);
    if (!fs::create_directory(path_, failed)) path_.clear();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool HasTool(std::string_view tool) {
  // command -v exits with 0 only when the shell finds the tool.
  const std::string command = "command -v " + std::string(tool) + " >/dev/null 2>&1";
  // NOLINTNEXTLINE(cert-env33-c): the shell is what looks the tool up.
  return std::system(command.c_str()) == 0;
}

std::string ReadFile(const fs::path& path) {
  // Reads the bytes unchanged; a missing file gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Renders each code with librsvg and reads it with ZBar, all in parallel from
// one shell. -Sbinary makes ZBar hand back the raw bytes, with no trailing
// newline, instead of guessing a character set and converting (which turns
// "Café" into "Caf矇").
std::vector<std::string> ScanWithZbar(const std::vector<std::string>& texts, const fs::path& dir) {
  std::ostringstream script;
  // Each text gets files N.svg, N.png, N.out and N.rc, named by its index. Each job runs in the
  // background, and the closing wait holds the script until all have finished.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const fs::path base = dir / std::to_string(i);
    std::ofstream(base.string() + ".svg", std::ios::binary) << SvgOf(texts[i], 400);
    script << "(rsvg-convert -b white '" << base.string() << ".svg' -o '" << base.string()
           << ".png' && zbarimg --nodbus --raw -q -Sbinary '" << base.string() << ".png' > '"
           << base.string() << ".out'; echo $? > '" << base.string() << ".rc') &\n";
  }
  script << "wait\n";
  const fs::path script_path = dir / "scan.sh";
  std::ofstream(script_path) << script.str();
  const std::string command = "sh '" + script_path.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);  // NOLINT(cert-env33-c)

  std::vector<std::string> read;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const fs::path base = dir / std::to_string(i);
    const std::string rc = ReadFile(base.string() + ".rc");
    // echo writes the exit code and a line feed. Any other content, including an empty file from a
    // job that never ran, is reported as unreadable along with that content.
    read.push_back(rc == "0\n" ? ReadFile(base.string() + ".out")
                               : "<unreadable, exit " + rc + ">");
  }
  return read;
}

TEST(QrRoundTrip, EveryVersionReadsBackWithAStandardReader) {
  if (!solvane::test_support::posix_system()) {
    GTEST_SKIP() << "reads the codes back with Linux tools (sh, rsvg-convert, zbarimg)";
  }
  ASSERT_TRUE(HasTool("rsvg-convert")) << "rsvg-convert is required (package librsvg2-bin)";
  ASSERT_TRUE(HasTool("zbarimg")) << "zbarimg is required (package zbar-tools)";

  // The empty text, accented UTF-8, and a 300-byte text that must come back cut.
  std::vector<std::string> texts = {
      "",
      std::string(kJoinLink),
      "Café à Brazzaville — été",
      "Association des riverains de Poto-Poto : cotisation réglée, reçu n° 12",
      LinkText(300),
  };
  for (const auto& r : kRanges) {
    // Version 1's minimum is zero, so at least one byte is used; the empty text is already listed
    // above.
    texts.push_back(LinkText(std::max<std::size_t>(r.min_bytes, 1)));
    texts.push_back(BinaryText((r.min_bytes + r.max_bytes) / 2));
    texts.push_back(LinkText(r.max_bytes));
  }

  TempDir dir;
  ASSERT_FALSE(dir.path().empty()) << "no temporary folder";
  const std::vector<std::string> read = ScanWithZbar(texts, dir.path());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The encoder cuts at 192 bytes, so that is what the reader should return.
    const std::string expected = texts[i].substr(0, kMaxBytes);
    EXPECT_EQ(read[i], expected) << "case " << i << ", " << texts[i].size() << " bytes, version "
                                 << encode_qr(texts[i]).version;
  }
}

}  // namespace
}  // namespace solvane::accounts
