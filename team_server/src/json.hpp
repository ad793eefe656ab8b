// JSON as the server keeps it (key order matters for records) and the few
// tolerant readers every route uses: a missing or mistyped value is "absent".
#pragma once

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
