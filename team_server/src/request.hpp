// Reading one HTTP/1.1 request: the header block, the few headers the
// server understands, and the body up to its declared length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::team_server {

struct Request {
  std::string method;
  std::string path;   // decoded, before any "?"
  std::string query;  // raw, after the first "?"
  std::optional<std::string> bearer;
  std::size_t content_length = 0;
  std::string body;
  // Bytes came after the declared body, or may still come (a body longer than
  // the limit, or cut short): the answer must not be cut off by closing on them.
  bool more_may_follow = false;
};

// Where request bytes come from: a socket, or a buffer for the fuzzer.
class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  virtual ~ByteSource() = default;
  // Bytes read (at most `size`), 0 at the end, negative on failure.
  virtual std::ptrdiff_t read(char* into, std::size_t size) = 0;
};

// Nothing when the header block is not complete before the end, a failure or
// its size limit: such a request gets no answer.
std::optional<Request> read_request(ByteSource& source);

// The request line and headers, without the blank line that ends them.
Request parse_head(std::string_view head);
// As a form field: "+" is a space, "%" and two hex digits a byte; the bytes
// read as UTF-8 with invalid sequences replaced.
std::string decode_component(std::string_view text);
// The decoded value of the first parameter of that (undecoded) name; "" when absent.
std::string query_value(std::string_view query, std::string_view name);
std::size_t parse_content_length(std::string_view value);

}  // namespace solvane::team_server
