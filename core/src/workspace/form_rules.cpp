#include "solvane/workspace/form_rules.hpp"

#include <cmath>
#include <cstdio>

#include "solvane/modules/amounts.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

constexpr int kDecimalPlaces = 4;

bool is_blank_char(char32_t c) { return c == U' ' || c == 0xA0 || c == 0x202F || c == U'\t'; }

// Digits of a whole non-negative number, grouped by three with plain spaces.
std::string grouped(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string whole_digits(double non_negative) {
  char buf[400];
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.0f", non_negative));
  return buf;
}

// French notation: grouped thousands, decimal comma, up to four decimals.
std::string french_decimal(double v) {
  char buf[400];
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.*f", kDecimalPlaces, std::fabs(v)));
  const std::string_view s = buf;
  const std::size_t point = s.find('.');
  std::string fraction(s.substr(point + 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::string_view whole = s.substr(0, point);
  const bool zero = whole == "0" && fraction.empty();
  std::string out = v < 0 && !zero ? "-" : "";
  out += grouped(whole);
  if (!fraction.empty()) out += "," + fraction;
  return out;
}

bool is_empty(const Value& v) { return v.is_null() || (v.is_text() && v.as_text().empty()); }

bool is_blank(const Value& v) {
  return v.is_null() || (v.is_text() && text::trim(v.as_text()).empty());
}

std::string quoted_label(const modules::FieldDef& f) { return "« " + f.libelle + " »"; }

}  // namespace

std::string number_entry_text(std::string_view type, const Value& value, bool focused) {
  const std::string raw = value_as_text(value);
  if (focused || is_empty(value)) return raw;
  const std::optional<double> n = value_as_number(value);
  if (!n) return raw;
  if (type == "decimal") return french_decimal(*n);
  const double whole = std::trunc(*n);
  return (whole < 0 ? "-" : "") + grouped(whole_digits(std::fabs(whole)));
}

Value clean_number_entry(std::string_view type, std::string_view typed) {
  const bool keep_point = type == "decimal";
  std::string cleaned;
  bool comma_seen = false;
  for (std::size_t pos = 0; pos < typed.size();) {
    char32_t c = text::next_code_point(typed, pos);
    if (is_blank_char(c)) continue;
    if (c == U',' && !comma_seen) {
      comma_seen = true;
      c = U'.';
    }
    if ((c >= U'0' && c <= U'9') || c == U'-' || (keep_point && c == U'.')) {
      cleaned += static_cast<char>(c);
    }
  }
  if (cleaned.empty() || cleaned == "-" || cleaned == "." || cleaned == "-.") {
    return std::string();
  }
  const std::optional<double> n = modules::read_number(cleaned);
  if (n) return *n;
  return std::string();  // "1-2" reads as no number
}

std::vector<FieldError> validate_record(const std::vector<modules::FieldDef>& shown,
                                        const Record& values) {
  std::vector<FieldError> errors;
  for (const modules::FieldDef& f : shown) {
    const Value& v = values.get(f.cle);
    if (f.obligatoire && is_blank(v)) {
      errors.push_back({f.cle, "Le champ " + quoted_label(f) + " est obligatoire."});
      continue;
    }
    if (f.type == "date" && !is_blank(v)) {
      const modules::DateCheck check = modules::check_date(value_as_text(v));
      if (!check.valid) {
        errors.push_back({f.cle, check.erreur});
        continue;
      }
    }
    if ((f.type == "entier" || f.type == "montant") && !is_empty(v)) {
      const std::optional<double> n = value_as_number(v);
      if (n && *n < 0) {
        errors.push_back({f.cle, "Le champ " + quoted_label(f) + " ne peut pas être négatif."});
      }
    }
  }
  return errors;
}

}  // namespace solvane::workspace
