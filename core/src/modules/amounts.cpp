/*
 * Turns stored field values into French display text and reads numbers typed the French way. A
 * field is classified from its lower-cased key, type and label by substring and whole-word tests
 * into amount, kilometre, percentage, whole number, decimal or text. display_value then formats
 * the value for that kind. Amounts always show a rounded figure with the currency, while the other
 * kinds fall back to the trimmed text, or a dash when blank or unreadable.
 */
#include "solvane/modules/amounts.hpp"

#include <cmath>
#include <cstdio>

#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

// Shown for blank or empty values of every kind except amounts, which show 0 instead.
constexpr std::string_view kEmptyDisplay = "—";

// Key fragments that make a number a count or a duration, never money.
constexpr std::string_view kNotMoneyFragments[] = {
    "pct",  "pourcent", "taux", "nb_",  "nombre_", "quantite", "qte",      "duree", "mois",
    "jour", "heure",    "age",  "note", "score",   "km",       "kilometr", "annee"};

// Only consulted for "calcule", "entier" and "decimal" types, after the not-money fragments have
// had their veto.
constexpr std::string_view kMoneyFragments[] = {
    "montant",         "solde",          "total",
    "verse",           "attendu",        "arriere",
    "avance",          "cout",           "prix",
    "valeur",          "recette",        "charge",
    "benefice",        "marge",          "reste",
    "acompte",         "tarif",          "frais",
    "cotisation",      "offrande",       "dime",
    "loyer",           "salaire",        "caution",
    "plafond",         "contrib",        "part_proprietaire",
    "part_conducteur", "part_chauffeur", "part_controleur",
    "penalite",        "amende"};

// Plain substring search; the first needle found anywhere ends the scan.
bool contains_any(std::string_view haystack, auto const& needles) {
  for (std::string_view n : needles) {
    if (haystack.find(n) != std::string_view::npos) return true;
  }
  return false;
}

// Only ASCII letters, digits and underscore count. Bytes of accented UTF-8 letters fall outside
// these ranges, so they act as boundaries.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `word` occurs in `s` with a word boundary on both sides.
bool contains_word(std::string_view s, std::string_view word) {
  // Each search restarts one past the previous hit, so overlapping occurrences are all tried.
  // Because '_' is a word character, "km" inside "tarif_km" has no boundary before it.
  for (std::size_t pos = s.find(word); pos != std::string_view::npos; pos = s.find(word, pos + 1)) {
    const bool start_ok = pos == 0 || !is_word_char(s[pos - 1]);
    const std::size_t end = pos + word.size();
    const bool end_ok = end == s.size() || !is_word_char(s[end]);
    if (start_ok && end_ok) return true;
  }
  return false;
}

// Digits of a non-negative whole number grouped by three with plain spaces.
std::string group_thousands(std::string digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A space goes before each digit whose remaining count, itself included, is a multiple of
    // three: "1234567" (n = 7) gets spaces before i = 1 and i = 4, giving "1 234 567". The input
    // must hold digits only, with no sign.
    if (i > 0 && (n - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string whole_digits(double non_negative_whole) {
  // "%.0f" writes every integer digit of a double; the largest finite double has 309, so 400 bytes
  // hold any finite value.
  char buf[400];
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.0f", non_negative_whole));
  return buf;
}

// French number format: grouped by three, decimal comma, up to `decimals`
// decimals with trailing zeros dropped, halves rounded away from zero.
std::string french_number(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // std::round moves halves away from zero on the absolute value. For 12.346 with 2 decimals:
  // 1234.6 becomes 1235, whole is 12 and fraction is 35, giving "12,35".
  const double scaled = std::round(std::fabs(value) * scale);
  const double whole = std::floor(scaled / scale);
  const auto fraction = static_cast<long long>(scaled - whole * scale);
  // The minus sign is dropped when rounding reaches zero, so -0.001 shows "0" and not "-0".
  std::string out = (value < 0 && scaled != 0) ? "-" : "";
  out += group_thousands(whole_digits(whole));
  if (fraction > 0) {
    std::string frac = std::to_string(fraction);
    // Pads the fraction back to `decimals` digits before trimming: 1.05 scales to 105, fraction 5
    // becomes "05", then "1,05". 7.5 gives fraction 50, trimmed to "7,5".
    frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "," + frac;
  }
  return out;
}

bool is_blank_value(const Value& value) {
  // Null or whitespace-only text is blank; numbers and booleans never are.
  if (value.is_null()) return true;
  return value.is_text() && text::trim(value.as_text()).empty();
}

}  // namespace

// Strips ordinary spaces, no-break spaces (U+00A0) and narrow no-break spaces (U+202F). The first
// comma becomes the decimal point, and any later comma is kept as is so that validation rejects
// "1,5,2". An input with nothing left after stripping reads as 0, not as a failure.
std::optional<double> read_number(std::string_view input) {
  std::string s;
  s.reserve(input.size());
  bool comma_seen = false;
  for (std::size_t pos = 0; pos < input.size();) {
    const std::size_t start = pos;
    const char32_t cp = text::next_code_point(input, pos);
    // Skipped characters are never copied. Every other code point is appended as its original
    // bytes.
    if (cp == ' ' || cp == 0xA0 || cp == 0x202F) continue;
    if (cp == ',' && !comma_seen) {
      comma_seen = true;
      s += '.';
      continue;
    }
    s.append(input.substr(start, pos - start));
  }
  if (s.empty()) return 0.0;
  // A plain decimal: sign, digits, optional fraction, optional exponent.
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t mantissa_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  }
  // A sign or point without any digit, as in "-" or ",", is rejected here.
  if (mantissa_digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const double d = std::strtod(s.c_str(), nullptr);
  // Overflow such as "1e999" comes back from strtod as infinity and is rejected.
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::string format_amount(double value, std::string_view currency) {
  if (!std::isfinite(value)) value = 0;
  const double rounded = std::floor(value + 0.5);  // halves upward: -2.5 gives -2
  // Rounding happens before the sign test, so -0.4 becomes 0 and prints without a minus. The
  // currency text is appended verbatim after one space.
  std::string out = rounded < 0 ? "-" : "";
  out += group_thousands(whole_digits(std::fabs(rounded)));
  out += ' ';
  out += currency;
  return out;
}

bool is_amount_field(std::string_view key, std::string_view type) {
  const std::string k = text::to_lower(key);
  const std::string t = text::to_lower(type);
  // Type and key are both lower-cased, so "ENTIER" counts. An explicit "montant" type wins before
  // any key check, so "duree_montant" typed as montant is money.
  if (t == "montant") return true;
  if (contains_any(k, kNotMoneyFragments)) return false;
  // Every other type, "texte" included, is never an amount whatever its key says.
  if (t == "calcule" || t == "entier" || t == "decimal") return contains_any(k, kMoneyFragments);
  return false;
}

bool is_kilometre_field(std::string_view key, std::string_view label) {
  const std::string k = text::to_lower(key);
  // Key and label are joined, so "km" may appear in either. The price fragments are only looked
  // for in the key, which keeps fares per kilometre out of this kind.
  const std::string all = k + " " + text::to_lower(label);
  const bool mentions_km = all.find("kilometr") != std::string::npos || contains_word(all, "km");
  constexpr std::string_view kPriceFragments[] = {"tarif", "prix", "cout", "montant"};
  return mentions_km && !contains_any(k, kPriceFragments);
}

bool is_percentage_field(std::string_view key, std::string_view label) {
  const std::string k = text::to_lower(key);
  const std::string all = k + " " + text::to_lower(label);
  const std::string_view tail = text::trim(all);
  // `tail` is trimmed so that trailing spaces after a bracketed "%" in the label do not hide it.
  const bool ends_with_percent_brackets = tail.ends_with("(%)") || tail.ends_with("()");
  const bool mentions = all.find("_pct") != std::string::npos || contains_word(all, "pct") ||
                        all.find("pourcent") != std::string::npos || all.starts_with("%") ||
                        ends_with_percent_brackets;
  // Any key containing "montant" is excluded, so "montant_pct" is not a percentage.
  return mentions && k.find("montant") == std::string::npos;
}

DisplayKind display_kind(const FieldDef& field) {
  // Amount is tested first and kilometre second, so the kilometre kind applies to any type, text
  // included, as long as it is not money.
  if (is_amount_field(field.cle, field.type)) return DisplayKind::Amount;
  if (is_kilometre_field(field.cle, field.libelle)) return DisplayKind::Kilometre;
  const bool whole = field.type == "entier";
  // This type test is an exact comparison, unlike the lower-cased one in is_amount_field. Only
  // "entier" and "decimal" go on to the number kinds.
  if (!whole && field.type != "decimal") return DisplayKind::Text;
  if (is_percentage_field(field.cle, field.libelle)) return DisplayKind::Percentage;
  return whole ? DisplayKind::WholeNumber : DisplayKind::DecimalNumber;
}

std::string display_value(DisplayKind kind, const Value& value, std::string_view currency) {
  if (kind == DisplayKind::Amount) {
    // Amounts never show the dash: blank or unreadable values count as 0.
    return format_amount(value_as_number(value).value_or(0.0), currency);
  }
  if (is_blank_value(value)) return std::string(kEmptyDisplay);
  if (kind != DisplayKind::Text) {
    // A value that does not read as a number falls through to its trimmed text, so "douze" in a
    // whole-number field shows as typed.
    if (const std::optional<double> number = value_as_number(value)) {
      switch (kind) {
        case DisplayKind::Kilometre:
          // Rounded to a whole number first, so 148200.4 shows "148 200 km".
          return french_number(std::round(*number), 0) + " km";
        case DisplayKind::Percentage:
          return french_number(*number, 2) + " %";
        case DisplayKind::WholeNumber:
          return french_number(*number, 0);
        // Reached only by DecimalNumber, since Amount and Text never enter this switch.
        default:
          return french_number(*number, 2);
      }
    }
  }
  const std::string shown(text::trim(value_as_text(value)));
  return shown.empty() ? std::string(kEmptyDisplay) : shown;
}

// Classifies the field and then renders it; callers holding a FieldDef need no separate
// display_kind call.
std::string display_value(const FieldDef& field, const Value& value, std::string_view currency) {
  return display_value(display_kind(field), value, currency);
}

}  // namespace solvane::modules
