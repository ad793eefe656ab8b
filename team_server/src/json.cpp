#include "json.hpp"

#include <cmath>
#include <limits>

namespace solvane::team_server {

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Nesting depth of arrays and objects, ignoring brackets inside strings.
bool nests_too_deep(std::string_view text, std::size_t max_depth = kMaxJsonDepth) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Json parse_or_discarded(std::string_view text, std::size_t max_depth) {
  if (nests_too_deep(text, max_depth)) {
    // Not braces: they would build an array holding the value.
    Json discarded(Json::value_t::discarded);
    return discarded;
  }
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::optional<Json> parse_checked(std::string_view text, std::string& error) {
  if (nests_too_deep(text)) {
    error = "plus de " + std::to_string(kMaxJsonDepth) + " niveaux d'imbrication";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The parser's sentence without its internal code.
    std::string_view message = e.what();
    if (message.starts_with('[')) {
      const std::size_t end = message.find("] ");
      if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    error = message;
    return std::nullopt;
  }
}

const Json* find_member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string string_field(const Json& object, std::string_view key) {
  const Json* member = find_member(object, key);
  return member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
}

bool is_true(const Json& object, std::string_view key) {
  const Json* member = find_member(object, key);
  return member != nullptr && member->is_boolean() && member->get<bool>();
}

std::optional<std::int64_t> integer_value(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    // The limits as doubles round up to 2^63, which does not fit.
    constexpr double kLimit = 9.2e18;
    if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<std::int64_t> integer_field(const Json& object, std::string_view key) {
  const Json* member = find_member(object, key);
  return member == nullptr ? std::nullopt : integer_value(*member);
}

}  // namespace solvane::team_server
