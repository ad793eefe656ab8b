// Values and records as the registers store them: a field holds nothing, a
// boolean, a number or a text; a record keeps its fields in insertion order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace solvane {

struct Value {
  std::variant<std::monostate, bool, double, std::string> data;

  Value() = default;
  Value(bool b) : data(b) {}                      // NOLINT(google-explicit-constructor)
  Value(double d) : data(d) {}                    // NOLINT(google-explicit-constructor)
  Value(int i) : data(static_cast<double>(i)) {}  // NOLINT(google-explicit-constructor)
  Value(std::string s) : data(std::move(s)) {}    // NOLINT(google-explicit-constructor)
  Value(const char* s) : data(std::string(s)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool is_null() const { return std::holds_alternative<std::monostate>(data); }
  [[nodiscard]] bool is_bool() const { return std::holds_alternative<bool>(data); }
  [[nodiscard]] bool is_number() const { return std::holds_alternative<double>(data); }
  [[nodiscard]] bool is_text() const { return std::holds_alternative<std::string>(data); }
  [[nodiscard]] bool as_bool() const { return std::get<bool>(data); }
  [[nodiscard]] double as_number() const { return std::get<double>(data); }
  [[nodiscard]] const std::string& as_text() const { return std::get<std::string>(data); }

  bool operator==(const Value&) const = default;
};

// One record: field key -> value, in the order the fields were first set.
class Record {
 public:
  using Entry = std::pair<std::string, Value>;

  [[nodiscard]] const Value* find(std::string_view key) const;
  // The value of `key`, or a null value when the record lacks it.
  [[nodiscard]] const Value& get(std::string_view key) const;
  void set(std::string_view key, Value value);

  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
  bool operator==(const Record&) const = default;

 private:
  std::vector<Entry> entries_;
};

// A value read as a number: numbers as they are, texts by the French reading
// rule (blanks removed, first comma as decimal point); nothing otherwise.
std::optional<double> value_as_number(const Value& value);

// A value as plain text: texts as they are, numbers in their shortest form.
std::string value_as_text(const Value& value);

}  // namespace solvane
