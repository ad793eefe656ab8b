#include "solvane/modules/typed_numbers.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

// A separator followed by this many digits groups thousands.
constexpr std::size_t kGroupDigits = 3;
// At most this many digits after the last separator make a decimal part.
constexpr std::size_t kMaxDecimalDigits = 2;

bool is_blank(char32_t c) { return c == U' ' || c == 0xA0 || c == 0x202F || c == U'\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == '.' || c == ','; }

double read_digits(const std::string& whole, const std::string& fraction) {
  const std::string plain =
      (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
  return std::strtod(plain.c_str(), nullptr);
}

// Digit runs and the separators between them: "1.500,5" -> {1, 500, 5}, {'.', ','}.
struct Parts {
  std::vector<std::string> groups{std::string()};
  std::string separators;
};

// Every group after the first of `groups[0..count)` has three digits and the
// first is not empty: "1.500.000".
bool grouped_thousands(const Parts& p, std::size_t count) {
  if (count == 0 || p.groups[0].empty()) return false;
  for (std::size_t i = 1; i < count; ++i) {
    if (p.groups[i].size() != kGroupDigits) return false;
  }
  return true;
}

std::string joined(const Parts& p, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += p.groups[i];
  return out;
}

TypedNumber number(double v, bool negative) {
  // -0 is plain 0: nothing downstream should ever show "-0".
  return {NumberReading::Number, v == 0 ? 0.0 : (negative ? -v : v)};
}

// A decimal field: one separator alone is the decimal mark, as typed on a
// French keyboard ("12,5", "12.5"); several of one kind group thousands; with
// both kinds the last one is the decimal mark ("1.500,25", "1,500.25").
TypedNumber read_decimal(const Parts& p, bool negative) {
  const std::string& seps = p.separators;
  const char last = seps.back();
  const std::size_t n = p.groups.size();
  if (seps.size() == 1) return number(read_digits(p.groups[0], p.groups[1]), negative);
  const bool one_kind = std::all_of(seps.begin(), seps.end(), [&](char c) { return c == last; });
  if (one_kind) {
    if (!grouped_thousands(p, n)) return {NumberReading::NotANumber};
    return number(read_digits(joined(p, n), ""), negative);
  }
  const bool others_group =
      std::all_of(seps.begin(), seps.end() - 1, [&](char c) { return c != last; });
  if (!others_group || !grouped_thousands(p, n - 1)) return {NumberReading::NotANumber};
  return number(read_digits(joined(p, n - 1), p.groups.back()), negative);
}

// A whole-number field: a separator before exactly three digits groups
// thousands; one or two digits at the end are a decimal part, taken only
// when it is zero ("1 500,00").
TypedNumber read_whole(const Parts& p, bool negative) {
  const std::size_t n = p.groups.size();
  const std::string& tail = p.groups.back();
  if (tail.size() == kGroupDigits && grouped_thousands(p, n)) {
    return number(read_digits(joined(p, n), ""), negative);
  }
  if (tail.empty() || tail.size() > kMaxDecimalDigits) return {NumberReading::NotANumber};
  // ",5" is a decimal part too, with nothing before it.
  const bool whole_part_ok = (n == 2 && p.groups[0].empty()) || grouped_thousands(p, n - 1);
  if (!whole_part_ok) return {NumberReading::NotANumber};
  const double whole = read_digits(joined(p, n - 1), "");
  if (std::all_of(tail.begin(), tail.end(), [](char c) { return c == '0'; })) {
    return number(whole, negative);
  }
  const TypedNumber with_fraction = number(read_digits(joined(p, n - 1), tail), negative);
  return {NumberReading::DecimalPart, with_fraction.value};
}

}  // namespace

TypedNumber read_typed_number(std::string_view type, std::string_view text) {
  std::string s;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (!is_blank(text::next_code_point(text, pos))) s.append(text.substr(start, pos - start));
  }
  bool negative = false;
  std::string_view rest = s;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || (rest.size() == 1 && is_separator(rest[0]))) return {NumberReading::Empty};

  Parts parts;
  for (const char c : rest) {
    if (is_digit(c)) {
      parts.groups.back() += c;
    } else if (is_separator(c)) {
      parts.separators += c;
      parts.groups.emplace_back();
    } else {
      return {NumberReading::NotANumber};
    }
  }
  if (parts.separators.empty()) return number(read_digits(parts.groups[0], ""), negative);
  return type == "decimal" ? read_decimal(parts, negative) : read_whole(parts, negative);
}

std::string typed_number_error(std::string_view libelle, NumberReading reading) {
  const std::string field = "Le champ « " + std::string(libelle) + " »";
  switch (reading) {
    case NumberReading::DecimalPart:
      return field + " n'accepte pas de décimales.";
    case NumberReading::NotANumber:
      return field + " doit contenir un nombre.";
    case NumberReading::Number:
    case NumberReading::Empty:
      break;
  }
  return {};
}

}  // namespace solvane::modules
