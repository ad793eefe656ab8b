/*
 * Turns page-chosen names into single ASCII path components and decodes base64 by hand, six bits
 * at a time.
 */
#include "commands/file_names.hpp"

namespace solvane::host {
namespace {

bool kept_as_is(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '_' || c == '-' || c == '.';
}

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
std::size_t sequence_length(unsigned char lead) {
  // Bytes 0x80–0xC1 and 0xF5–0xFF never lead a sequence here and count as one byte.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string clean_name(std::string_view name, std::string_view fallback) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      // Tab, newline and the other ASCII controls become "_" here, so the blank trimming below in
      // practice only removes spaces.
      out += kept_as_is(c) ? static_cast<char>(c) : '_';
      ++i;
      continue;
    }
    // A character outside ASCII, whatever its encoded length, becomes one "_".
    std::size_t len = sequence_length(c);
    for (std::size_t k = 1; k < len; ++k) {
      // A cut sequence ends at the first non-continuation byte, which is then read again on its
      // own: "\xC3.pdf" gives len 1, one "_", and keeps ".pdf".
      if (i + k >= name.size() || (static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) {
        len = k;
        break;
      }
    }
    out += '_';
    i += len;
  }
  std::size_t begin = 0;
  std::size_t end = out.size();
  while (begin < end && is_blank(out[begin])) ++begin;
  while (end > begin && is_blank(out[end - 1])) --end;
  while (begin < end && out[begin] == '.') ++begin;
  while (end > begin && out[end - 1] == '.') --end;
  std::string cleaned = out.substr(begin, end - begin);
  if (cleaned.empty() || cleaned.find("..") != std::string::npos) return std::string(fallback);
  return cleaned;
}

std::optional<std::string> decode_base64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const int v = base64_value(c);
    if (v < 0) return std::nullopt;
    // Bits shifting out of the top do no harm, as only the eight bits just below `bits` are taken.
    // For "TWE": T (19) and W (22) give 12 bits and emit 1238 >> 4 = 77, "M"; E (4) then emits 97,
    // "a".
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace solvane::host
