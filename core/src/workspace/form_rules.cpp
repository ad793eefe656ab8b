/*
 * Converts form number fields between stored values, what the person sees and what they type, and
 * checks a record's shown fields before it is kept. number_entry_text formats a stored value for
 * display once the field is left. clean_number_entry turns keystrokes into a number, an empty
 * string or the text as typed. number_entry_error and validate_record then report what that kept
 * text or a stored decimal breaks. Every reading of typed text goes through read_typed_number with
 * the field's type, so display, cleaning and checking agree on what a text means.
 */
#include "solvane/workspace/form_rules.hpp"

#include <cmath>
#include <cstdio>

#include "solvane/modules/amounts.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/modules/typed_numbers.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

using modules::NumberReading;
using modules::read_typed_number;
using modules::typed_number_error;
using modules::TypedNumber;

// french_decimal rounds to this many places and then drops trailing zeros, so 12.5 prints as
// "12.5000" and shows as "12,5".
constexpr int kDecimalPlaces = 4;

// Digits of a whole non-negative number, grouped by three with plain spaces.
std::string grouped(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes before each digit whose count of remaining digits, itself included, is a
    // multiple of three: "1234567" gives "1 234 567". The i > 0 test keeps "123456" from starting
    // with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string whole_digits(double non_negative) {
  char buf[400];
  // "%.0f" rounds to a whole number written without an exponent; the caller removes the sign first
  // and adds it back itself.
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.0f", non_negative));
  return buf;
}

// French notation: grouped thousands, decimal comma, up to four decimals.
std::string french_decimal(double v) {
  char buf[400];
  // The sign is added afterwards, so a value that rounds to nothing shows as "0" and not "-0":
  // -0.00001 prints "0.0000", its fraction empties and zero becomes true.
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.*f", kDecimalPlaces, std::fabs(v)));
  const std::string_view s = buf;
  // With a non-zero precision "%f" always writes a decimal point, so point is never npos here.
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
  // While focused the person edits the raw text; grouping and the decimal comma appear only when
  // the field is left.
  if (focused || is_empty(value)) return raw;
  std::optional<double> n;
  if (value.is_number()) {
    n = value.as_number();
  } else if (value.is_text()) {
    // Text that is not a number of this field stays as typed, so the person
    // sees what is wrong instead of a number they never wrote.
    const TypedNumber typed = read_typed_number(type, value.as_text());
    if (typed.reading == NumberReading::Number) n = typed.value;
  }
  // Unreadable text and infinite or NaN numbers are shown raw.
  if (!n || !std::isfinite(*n)) return raw;
  // A whole-number field holding decimals (written before they were refused)
  // shows them, so that what is shown is what is stored.
  if (type == "decimal" || *n != std::trunc(*n)) return french_decimal(*n);
  const double whole = std::trunc(*n);
  // A whole value such as -1234 becomes "-" plus the grouped digits of 1234, giving "-1 234".
  return (whole < 0 ? "-" : "") + grouped(whole_digits(std::fabs(whole)));
}

Value clean_number_entry(std::string_view type, std::string_view typed) {
  const TypedNumber n = read_typed_number(type, typed);
  // A number becomes a numeric value and an empty reading, such as a lone "-" or ".", becomes an
  // empty string; the other readings keep the keystrokes.
  switch (n.reading) {
    case NumberReading::Number:
      return n.value;
    case NumberReading::Empty:
      return std::string();
    case NumberReading::DecimalPart:
    case NumberReading::NotANumber:
      break;
  }
  return std::string(typed);  // kept as typed; the form says what is wrong
}

std::string number_entry_error(const modules::FieldDef& f, const Value& v) {
  // Blank values pass here; whether the field may be empty is decided by validate_record.
  if (is_blank(v)) return {};
  // A stored number fails only when a whole-number type holds a fraction; a decimal field accepts
  // any number.
  const bool whole_only = f.type == "entier" || f.type == "montant";
  if (v.is_text())
    return typed_number_error(f.libelle, read_typed_number(f.type, v.as_text()).reading);
  if (whole_only && v.is_number() && v.as_number() != std::trunc(v.as_number())) {
    return typed_number_error(f.libelle, NumberReading::DecimalPart);
  }
  return {};
}

// Each shown field gets at most one error, the first rule it breaks in this order: obligatory,
// real date, readable number, not negative. Keys not in shown are never checked.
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
    const bool numeric = f.type == "entier" || f.type == "montant" || f.type == "decimal";
    const bool whole_only = f.type == "entier" || f.type == "montant";
    if (numeric) {
      const std::string error = number_entry_error(f, v);
      if (!error.empty()) {
        errors.push_back({f.cle, error});
        continue;
      }
    }
    if (whole_only && !is_empty(v)) {
      // Text reaches here only after number_entry_error found nothing, so its reading is used as
      // its value; decimal fields skip this rule and may be negative.
      const std::optional<double> n =
          v.is_text() ? std::optional<double>(read_typed_number(f.type, v.as_text()).value)
                      : value_as_number(v);
      if (n && *n < 0) {
        errors.push_back({f.cle, "Le champ " + quoted_label(f) + " ne peut pas être négatif."});
      }
    }
  }
  return errors;
}

}  // namespace solvane::workspace
