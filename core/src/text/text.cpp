/*
 * Provides UTF-8 decoding and encoding, plus helpers that work per code point: case mapping
 * limited to ASCII, Latin-1 and Latin Extended-A, accent folding through two base-letter tables,
 * trimming, blank collapsing and case-insensitive matching. Every walk goes through
 * next_code_point, which never fails. A malformed sequence is decoded as U+FFFD and consumes one
 * byte, so callers can always advance. to_lower, to_upper and fold therefore always emit
 * well-formed UTF-8, while collapse_blanks and capitalize_first copy other bytes as they are.
 */
#include "solvane/text.hpp"

#include <array>

namespace solvane::text {
namespace {

// Returned by next_code_point for every malformed, overlong, surrogate or out-of-range sequence.
constexpr char32_t kReplacement = 0xFFFD;

// Base letters of U+0100..U+017F, one entry per code point, lower case.
constexpr std::array<std::string_view, 128> kExtendedABase = {
    "a",  "a",  "a", "a", "a", "a",                                  // 0100-0105
    "c",  "c",  "c", "c", "c", "c", "c",  "c",                       // 0106-010D
    "d",  "d",  "d", "d",                                            // 010E-0111
    "e",  "e",  "e", "e", "e", "e", "e",  "e",  "e", "e",            // 0112-011B
    "g",  "g",  "g", "g", "g", "g", "g",  "g",                       // 011C-0123
    "h",  "h",  "h", "h",                                            // 0124-0127
    "i",  "i",  "i", "i", "i", "i", "i",  "i",  "i", "i",            // 0128-0131
    "ij", "ij", "j", "j", "k", "k", "k",                             // 0132-0138
    "l",  "l",  "l", "l", "l", "l", "l",  "l",  "l", "l",            // 0139-0142
    "n",  "n",  "n", "n", "n", "n", "n",  "n",  "n",                 // 0143-014B
    "o",  "o",  "o", "o", "o", "o", "oe", "oe",                      // 014C-0153
    "r",  "r",  "r", "r", "r", "r",                                  // 0154-0159
    "s",  "s",  "s", "s", "s", "s", "s",  "s",                       // 015A-0161
    "t",  "t",  "t", "t", "t", "t",                                  // 0162-0167
    "u",  "u",  "u", "u", "u", "u", "u",  "u",  "u", "u", "u", "u",  // 0168-0173
    "w",  "w",  "y", "y", "y",                                       // 0174-0178
    "z",  "z",  "z", "z", "z", "z", "s",                             // 0179-017F
};

// Base letters of U+00C0..U+00FF; empty for the two signs × and ÷.
constexpr std::array<std::string_view, 64> kLatin1Base = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // C0-CF
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",  // D0-DF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // E0-EF
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",   // F0-FF
};

// Besides the six ASCII whitespace characters, four further code points count as blank for trim
// and collapse_blanks.
bool is_blank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f' || cp == '\v' ||
         cp == 0xA0 || cp == 0x202F || cp == 0x2007 || cp == 0xFEFF;
}

// Upper/lower pairs of Latin Extended-A: even code points are capitals in
// 0100-0137 and 014A-0177, odd ones in 0139-0148 and 0179-017E.
bool extended_a_is_upper(char32_t cp) {
  if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp % 2 == 0;
  if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return cp % 2 == 1;
  // 0x138, 0x149 and 0x17F lie outside both ranges, so they are treated as neither upper nor lower
  // case.
  return false;
}

bool extended_a_is_lower(char32_t cp) {
  if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp % 2 == 1;
  if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return cp % 2 == 0;
  return false;
}

// ASCII and Latin-1 capitals shift by 32, skipping 0xD7. Two code points map outside the pair rule
// (0x130 to 'i', 0x178 to 0xFF), and anything outside these blocks is returned unchanged.
char32_t lower_cp(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp == 0x130) return 'i';
  if (cp == 0x178) return 0xFF;
  if (extended_a_is_upper(cp)) return cp + 1;
  return cp;
}

// The mirror of lower_cp, skipping 0xF7. 0xDF is below the range and stays as it is, and 0x131 and
// 0x17F map to plain ASCII capitals.
char32_t upper_cp(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  if (cp == 0xFF) return 0x178;
  if (cp == 0x131) return 'I';
  if (cp == 0x17F) return 'S';
  if (extended_a_is_lower(cp)) return cp - 1;
  return cp;
}

// Decodes, maps and re-encodes each code point, so malformed bytes come out as encoded U+FFFD and
// the output can be longer than the input. The reserve is only a size hint.
template <typename F>
std::string map_code_points(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) append_utf8(out, f(next_code_point(s, pos)));
  return out;
}

}  // namespace

// Requires pos < s.size(), because the lead byte is read unchecked. On success pos moves past the
// whole sequence; on a bad lead byte or a truncated or interrupted sequence it moves by one byte
// only.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // Each lead-byte class sets the number of continuation bytes, the payload bits and the smallest
  // value that length may encode. That minimum is used to reject overlong forms, such as a
  // two-byte encoding of a value below 0x80.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // The last continuation byte sits at pos + extra, so that index must be inside s. A two-byte
  // lead as the final byte gives U+FFFD.
  if (pos + extra >= s.size()) {  // truncated sequence
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    // Only the lead byte is consumed, so the non-continuation byte is decoded on its own by the
    // next call.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  // The full sequence is already consumed here, so a rejected value costs its whole length. Lead
  // bytes above 0xF4 that still pass the four-byte mask are decoded to values above 0x10FFFF and
  // rejected here.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// The encoded length is picked from the value range. For example, 0xE9 becomes 0xC0|(0xE9>>6) =
// 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string to_lower(std::string_view s) { return map_code_points(s, lower_cp); }
std::string to_upper(std::string_view s) { return map_code_points(s, upper_cp); }

// Lowers first so that capitals and small letters share one table entry, then replaces the letter
// with its ASCII base string: É becomes é, then e. Code points whose entry is empty, or that lie
// outside both tables, are re-encoded as they are.
std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t cp = lower_cp(next_code_point(s, pos));
    std::string_view base;
    if (cp >= 0xC0 && cp <= 0xFF) base = kLatin1Base[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) base = kExtendedABase[cp - 0x100];
    if (base.empty()) {
      append_utf8(out, cp);
    } else {
      out += base;
    }
  }
  return out;
}

// Only the first code point changes case; the rest is copied byte for byte. An empty input gives
// an empty result.
std::string capitalize_first(std::string_view s) {
  if (s.empty()) return {};
  std::size_t pos = 0;
  const char32_t first = next_code_point(s, pos);
  std::string out;
  append_utf8(out, upper_cp(first));
  out += s.substr(pos);
  return out;
}

// Returns a view into s, so s must outlive the result. The front is scanned one code point at a
// time.
std::string_view trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t pos = begin;
    if (!is_blank(next_code_point(s, pos))) break;
    begin = pos;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    // If the bytes before end do not decode to exactly one code point ending at end, as with a
    // broken sequence, trimming stops there rather than cutting inside it.
    if (!is_blank(next_code_point(s, pos)) || pos != end) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

// Each run of blanks becomes a single ASCII space, and leading and trailing runs are kept as one
// space each. Other bytes are copied verbatim, so malformed input is not replaced here.
std::string collapse_blanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool in_blank = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    if (is_blank(next_code_point(s, pos))) {
      if (!in_blank) out += ' ';
      in_blank = true;
    } else {
      out.append(s.substr(start, pos - start));
      in_blank = false;
    }
  }
  return out;
}

// Compares after lowering both sides with lower_cp.
bool iequals(std::string_view a, std::string_view b) { return to_lower(a) == to_lower(b); }

// Only the haystack is lowered, so the needle must already be lower case, or its capitals never
// match.
bool icontains(std::string_view haystack, std::string_view lower_needle) {
  return to_lower(haystack).find(lower_needle) != std::string::npos;
}

// Counts decoding steps, so each malformed sequence counts as one step for every byte it consumes.
std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) next_code_point(s, pos);
  return n;
}

}  // namespace solvane::text
