// JSON as the server keeps it (key order matters for records) and the few
// tolerant readers every route uses: a missing or mistyped value is "absent".
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::team_server {

using Json = nlohmann::ordered_json;

// Compact; text that is not valid UTF-8 is replaced rather than thrown on.
std::string dump_compact(const Json& value);
// Deeper values are refused: copying or writing them would exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

// What a text may hold before it is refused, checked while it is read, so
// that refusing costs no more than reading up to the excess.
struct JsonLimits {
  std::size_t max_depth = kMaxJsonDepth;
  std::size_t max_keys = SIZE_MAX;          // object members, all objects together
  std::size_t max_values = SIZE_MAX;        // every value, members and elements included
  std::size_t max_string_bytes = SIZE_MAX;  // each key and each string
};

struct JsonParse {
  std::optional<Json> value;  // nothing when refused
  bool over_limits = false;   // refused by a limit rather than for its syntax
  std::string error;          // the parser's message, or the limit passed
};

// Linear in the text whatever it holds (members are appended, duplicate keys
// settled once per object by sorting); a repeated key keeps its first place
// and its last value, as the library's own parser does.
JsonParse parse_limited(std::string_view text, const JsonLimits& limits);
// The parsed text, or a discarded value when it is not JSON or nests deeper
// than `max_depth`.
Json parse_or_discarded(std::string_view text, std::size_t max_depth = kMaxJsonDepth);
// As above, with the reason when refused: the parser's message, or the depth.
std::optional<Json> parse_checked(std::string_view text, std::string& error);

// The member `key` of an object when it is a string, else "".
std::string string_field(const Json& object, std::string_view key);
// True only when the member `key` is the boolean true.
bool is_true(const Json& object, std::string_view key);
// A JSON number as an integer (fractions dropped), when it is one.
std::optional<std::int64_t> integer_value(const Json& value);
std::optional<std::int64_t> integer_field(const Json& object, std::string_view key);
const Json* find_member(const Json& object, std::string_view key);

}  // namespace solvane::team_server
