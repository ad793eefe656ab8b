/*
 * Reads one HTTP request from a ByteSource. read_request gathers chunks until the blank line that
 * ends the header block, hands that block to parse_head, then keeps reading until the body reaches
 * content_length. parse_head walks the block with next_line and next_word and keeps only five
 * things: the method, the decoded path, the raw query, a bearer token and the content length.
 * decode_component and query_value serve the path and the query, and both size limits are applied
 * here.
 */
#include "request.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "solvane/text.hpp"

namespace solvane::team_server {
namespace {

constexpr std::size_t kReadChunk = 4096;
// The header search gives up once the buffer passes this size. A terminator inside the chunk that
// crossed it is still found, because the search runs before the size check.
constexpr std::size_t kMaxHeaderBlock = 65535;
// Cap on content_length. Larger declared lengths saturate to it, and read_request then sets
// more_may_follow.
constexpr std::size_t kMaxBody = 4194304;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Next line of `text` from `pos`; lines end with LF, an optional CR before it dropped.
std::string_view next_line(std::string_view text, std::size_t& pos) {
  // With no LF left, the rest of the text is the line and pos lands on text.size(), which ends the
  // header loop in parse_head.
  const std::size_t end = text.find('\n', pos);
  std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
  pos = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Next run of non-blank characters from `pos`.
std::string_view next_word(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && is_space(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !is_space(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

std::optional<std::string> bearer_token(std::string_view value) {
  // Expects a value that is already trimmed. Only the two casings below are accepted, so "BEARER
  // abc" is refused, and "Bearer" followed only by spaces arrives as six characters.
  if (value.size() <= 6) return std::nullopt;
  if (!value.starts_with("Bearer ") && !value.starts_with("bearer ")) return std::nullopt;
  return std::string(trim_ascii(value.substr(7)));
}

}  // namespace

std::string decode_component(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  // First pass turns the text into raw bytes. A "%" without two hex digits after it, as in "%4" or
  // "100%", stays literal, and the i + 2 < size test keeps the look-ahead in range.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
               hex_digit(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  std::string out;
  out.reserve(bytes.size());
  // Second pass rebuilds the text from those bytes one code point at a time, through
  // text::next_code_point and text::append_utf8.
  for (std::size_t pos = 0; pos < bytes.size();) {
    text::append_utf8(out, text::next_code_point(bytes, pos));
  }
  return out;
}

std::string query_value(std::string_view query, std::string_view name) {
  std::size_t pos = 0;
  // Parts split on '&' are compared by their text before '=', and the first match returns. The <=
  // lets an empty query still yield one empty part.
  while (pos <= query.size()) {
    const std::size_t amp = query.find('&', pos);
    const std::string_view part =
        query.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
    const std::size_t eq = part.find('=');
    if (part.substr(0, eq) == name) {
      return eq == std::string_view::npos ? std::string() : decode_component(part.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    pos = amp + 1;
  }
  return {};
}

std::size_t parse_content_length(std::string_view value) {
  // A leading '+' is allowed, and any other non-digit, '-' included, gives 0. Clamping before each
  // multiply keeps length at most kMaxBody, so it cannot overflow. Example: "4194305" reaches
  // 419430, then 4194305, which is clamped to 4194304.
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return 0;
  std::size_t length = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return 0;
    // Saturates: anything above the limit counts as the limit.
    length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(c - '0'), kMaxBody);
  }
  return length;
}

Request parse_head(std::string_view head) {
  Request request;
  std::size_t pos = 0;
  const std::string_view request_line = next_line(head, pos);
  std::size_t word = 0;
  request.method = std::string(next_word(request_line, word));
  // A missing target leaves path and query empty. Only the first '?' splits, and any later '?'
  // stays in the query.
  const std::string_view target = next_word(request_line, word);
  const std::size_t question = target.find('?');
  request.path = decode_component(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));

  while (pos < head.size()) {
    const std::string_view line = next_line(head, pos);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    // A line without a colon is skipped; it does not end the block.
    if (colon == std::string_view::npos) continue;
    const std::string name = ascii_lower(trim_ascii(line.substr(0, colon)));
    const std::string_view value = trim_ascii(line.substr(colon + 1));
    // A later bearer header replaces an earlier one, but a non-bearer Authorization leaves the
    // earlier token in place. The last Content-Length wins.
    if (name == "authorization") {
      if (auto token = bearer_token(value)) request.bearer = std::move(token);
    } else if (name == "content-length") {
      request.content_length = parse_content_length(value);
    }
  }
  return request;
}

std::optional<Request> read_request(ByteSource& source) {
  std::string buffer;
  std::array<char, kReadChunk> chunk{};
  std::size_t head_end = std::string::npos;
  std::size_t scan_from = 0;
  while (true) {
    head_end = buffer.find(kHeaderEnd, scan_from);
    if (head_end != std::string::npos) break;
    if (buffer.size() > kMaxHeaderBlock) return std::nullopt;
    // The terminator may straddle two reads.
    scan_from = buffer.size() < kHeaderEnd.size() ? 0 : buffer.size() - (kHeaderEnd.size() - 1);
    const std::ptrdiff_t n = source.read(chunk.data(), chunk.size());
    // End or failure before the terminator drops the request.
    if (n <= 0) return std::nullopt;
    buffer.append(chunk.data(), static_cast<std::size_t>(n));
  }

  Request request = parse_head(std::string_view(buffer).substr(0, head_end));
  // Bytes already read past the terminator start the body.
  request.body = buffer.substr(head_end + kHeaderEnd.size());
  while (request.body.size() < request.content_length) {
    const std::ptrdiff_t n = source.read(chunk.data(), chunk.size());
    // A source that ends early leaves a short body, which is kept as it is.
    if (n <= 0) break;
    request.body.append(chunk.data(), static_cast<std::size_t>(n));
  }
  // Example: Content-Length 5 with "hello world" read gives a body of 11 bytes, not 5, so this is
  // true and the body is then cut to "hello".
  request.more_may_follow =
      request.body.size() != request.content_length || request.content_length >= kMaxBody;
  if (request.body.size() > request.content_length) request.body.resize(request.content_length);
  return request;
}

}  // namespace solvane::team_server
