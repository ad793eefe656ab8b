/*
 * Reads JSON text through the library's event parser into an ordered value, applying limits on
 * depth, keys, values and string size as each event arrives. It also offers small readers that
 * treat a missing or mistyped member as absent. LimitedBuilder keeps a stack of pointers to the
 * containers still open and a pointer to the member waiting for its value. parse_limited drives
 * it, and the other parse functions wrap parse_limited.
 */
#include "json.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace solvane::team_server {

std::string dump_compact(const Json& value) {
  // -1 means no indentation or newlines; false leaves non-ASCII characters unescaped.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Builds the value from the parser's events. The library's own builder looks
// every key up among the members already read, which costs the square of
// their number in an ordered object.
class LimitedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit LimitedBuilder(const JsonLimits& limits) : limits_(limits) {}

  // Each handler returns false to stop the parser; a null from add means a limit refused the
  // value.
  bool null() { return add(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return add(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) { return add(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return add(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t& /*text*/) {
    return add(Json(value)) != nullptr;
  }
  bool string(string_t& value) {
    // A string or key over the limit is refused before it is stored, so a huge one costs only its
    // reading.
    if (value.size() > limits_.max_string_bytes) return refuse("texte trop long");
    return add(Json(std::move(value))) != nullptr;
  }
  bool binary(binary_t& /*value*/) { return false; }  // never in JSON text
  bool start_object(std::size_t /*size*/) { return open(Json::object()); }
  bool key(string_t& name) {
    if (name.size() > limits_.max_string_bytes) return refuse("clé trop longue");
    // keys_ counts the members of all objects together, duplicates included.
    if (++keys_ > limits_.max_keys) return refuse("trop de clés");
    auto& members = open_.back()->get_ref<Json::object_t&>();
    // Appended as it comes: duplicates are settled when the object ends.
    members.emplace_back(std::move(name), Json());
    // add overwrites this placeholder null when the member's value arrives; the pointer holds
    // because only this innermost object grows until then.
    member_ = &members.back().second;
    return true;
  }
  bool end_object() {
    // Duplicates are settled once per object, here, rather than on each key.
    settle_duplicates(open_.back()->get_ref<Json::object_t&>());
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*size*/) { return open(Json::array()); }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) {
    // The parser's sentence without its internal code.
    std::string_view message = error.what();
    // Library messages begin with a bracketed code followed by "] "; only the text after it is
    // kept.
    if (message.starts_with('[')) {
      const std::size_t end = message.find("] ");
      if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    error_ = message;
    return false;
  }

  [[nodiscard]] bool over_limits() const { return over_limits_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  Json& root() { return root_; }

 private:
  bool refuse(std::string_view why) {
    over_limits_ = true;
    error_ = why;
    return false;
  }

  // Where the value went, or null when a limit refused it.
  Json* add(Json&& value) {
    // Containers count as values too, since open passes them through add.
    if (++values_ > limits_.max_values) {
      refuse("trop de valeurs");
      return nullptr;
    }
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    // A parent that is not an array is an object, whose member slot was just appended by key.
    if (parent.is_array()) {
      auto& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      // Pointers to outer containers stay valid because nothing is added to an outer container
      // while an inner one is open.
      return &elements.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  bool open(Json&& container) {
    // Checked before the container is added: with max_depth 256, 256 nested levels are read and
    // opening a 257th is refused.
    if (open_.size() >= limits_.max_depth) {
      return refuse("plus de " + std::to_string(limits_.max_depth) + " niveaux d'imbrication");
    }
    Json* placed = add(std::move(container));
    if (placed == nullptr) return false;
    open_.push_back(placed);
    return true;
  }

  // A repeated key keeps its first place and takes its last value.
  static void settle_duplicates(Json::object_t& object) {
    // As the vector it is: the map's own operator[] takes keys.
    Json::object_t::Container& members = object;
    const std::size_t n = members.size();
    if (n < 2) return;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    // A stable sort of indices groups equal keys while keeping their input order, so each run
    // starts at the first occurrence and ends at the latest value.
    std::stable_sort(order.begin(), order.end(), [&members](std::size_t a, std::size_t b) {
      return members[a].first < members[b].first;
    });
    std::vector<bool> dropped(n, false);
    bool any = false;
    for (std::size_t run = 0; run < n;) {
      std::size_t last = run;
      while (last + 1 < n && members[order[last + 1]].first == members[order[run]].first) ++last;
      if (last > run) {
        any = true;
        // Example: {"a":1,"b":2,"a":3} sorts to order 0, 2, 1; the run for "a" moves 3 into
        // position 0 and drops position 2, leaving {"a":3,"b":2}.
        members[order[run]].second = std::move(members[order[last]].second);
        for (std::size_t i = run + 1; i <= last; ++i) dropped[order[i]] = true;
      }
      run = last + 1;
    }
    // Without duplicates the object is left untouched and the rebuild is skipped.
    if (!any) return;
    Json::object_t kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (!dropped[i]) kept.emplace_back(members[i].first, std::move(members[i].second));
    }
    object = std::move(kept);
  }

  const JsonLimits& limits_;
  Json root_;
  std::vector<Json*> open_;  // the arrays and objects not yet ended, innermost last
  Json* member_ = nullptr;   // the member whose key was read last
  std::size_t keys_ = 0;
  std::size_t values_ = 0;
  bool over_limits_ = false;
  std::string error_;
};

}  // namespace

JsonParse parse_limited(std::string_view text, const JsonLimits& limits) {
  LimitedBuilder builder(limits);
  JsonParse result;
  // sax_parse returns false as soon as a handler does; value then stays empty, and over_limits
  // tells a limit apart from bad syntax.
  if (Json::sax_parse(text.begin(), text.end(), &builder)) {
    result.value = std::move(builder.root());
  } else {
    result.over_limits = builder.over_limits();
    result.error = builder.error();
  }
  return result;
}

Json parse_or_discarded(std::string_view text, std::size_t max_depth) {
  JsonParse parsed = parse_limited(text, JsonLimits{.max_depth = max_depth});
  // Not braces: they would build an array holding the value.
  if (!parsed.value) return Json(Json::value_t::discarded);
  return std::move(*parsed.value);
}

std::optional<Json> parse_checked(std::string_view text, std::string& error) {
  // Only the default depth limit applies; the other limits are unbounded.
  JsonParse parsed = parse_limited(text, JsonLimits{});
  if (!parsed.value) error = std::move(parsed.error);
  return std::move(parsed.value);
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
  // The library also reports unsigned numbers as integers, hence this exclusion; unsigned ones are
  // clamped below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Floats are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2; infinities and NaN give
    // nothing.
    if (!std::isfinite(d)) return std::nullopt;
    // The limits as doubles round up to 2^63, which does not fit.
    constexpr double kLimit = 9.2e18;
    // 9.2e18 lies just below 2^63, so any float from there up is clamped rather than converted out
    // of range.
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
