/*
 * Gives Record its lookup by key and its insert-or-replace, and turns a stored Value into a number
 * or into text. Text becomes a number through the amounts module's reader; numbers become text
 * without a decimal part when whole.
 */
#include "solvane/value.hpp"

#include <cmath>
#include <cstdio>

#include "solvane/modules/amounts.hpp"

namespace solvane {

const Value* Record::find(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

const Value& Record::get(std::string_view key) const {
  // A missing key yields this shared null Value, so get can always return a reference.
  static const Value kNull;
  const Value* v = find(key);
  return v ? *v : kNull;
}

void Record::set(std::string_view key, Value value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(key), std::move(value));
}

std::optional<double> value_as_number(const Value& value) {
  if (value.is_number()) {
    if (!std::isfinite(value.as_number())) return std::nullopt;
    return value.as_number();
  }
  if (value.is_text()) return modules::read_number(value.as_text());
  return std::nullopt;
}

std::string value_as_text(const Value& value) {
  if (value.is_text()) return value.as_text();
  if (value.is_bool()) return value.as_bool() ? "true" : "false";
  if (value.is_number()) {
    const double d = value.as_number();
    // Example: 3.0 gives "3"; 2.5, infinities and magnitudes of 1e15 or more are written with
    // %.15g instead.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
      return std::to_string(static_cast<long long>(d));
    }
    char buf[32];
    static_cast<void>(std::snprintf(buf, sizeof buf, "%.15g", d));
    return buf;
  }
  return {};
}

}  // namespace solvane
