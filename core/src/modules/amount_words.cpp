// Amounts written out in French words, as receipts and official documents
// state them ("Arrêté à la somme de ...").
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "solvane/modules/amounts.hpp"
#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

// Beyond this the words stop being meaningful; larger values are clamped.
constexpr double kMaxWordedValue = 1e18;

// Indexed directly by values 0 to 19; below_100 also reads entries 10 to 19 to build the seventies
// and nineties.
constexpr std::string_view kUnits[] = {"zéro",   "un",    "deux",     "trois",    "quatre",
                                       "cinq",   "six",   "sept",     "huit",     "neuf",
                                       "dix",    "onze",  "douze",    "treize",   "quatorze",
                                       "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Indexed by the tens digit. Slots 7 and 9 repeat sixty and eighty because 70 to 79 and 90 to 99
// are built as sixty or eighty plus ten to nineteen, so 75 is "soixante" + "-" + "quinze".
constexpr std::string_view kTens[] = {
    "",          "dix",      "vingt",    "trente",       "quarante",
    "cinquante", "soixante", "soixante", "quatre-vingt", "quatre-vingt"};

// `plural` only changes a bare 80, which takes an s when it ends a plural number ("quatre-vingts")
// and loses it before "mille".
std::string below_100(unsigned n, bool plural) {
  if (n < 20) return std::string(kUnits[n]);
  const unsigned t = n / 10;
  const unsigned u = n % 10;
  const std::string tens(kTens[t]);
  if (t == 7 || t == 9) {
    // Only 71 takes "et"; 91 is hyphenated, giving "quatre-vingt-onze".
    if (n == 71) return "soixante et onze";
    return tens + "-" + std::string(kUnits[10 + u]);
  }
  if (t == 8) {
    if (u == 0) return plural ? "quatre-vingts" : "quatre-vingt";
    return "quatre-vingt-" + std::string(kUnits[u]);
  }
  if (u == 0) return tens;
  if (u == 1) return tens + " et un";
  return tens + "-" + std::string(kUnits[u]);
}

std::string below_1000(unsigned n, bool plural) {
  if (n < 100) return below_100(n, plural);
  const unsigned c = n / 100;
  const unsigned r = n % 100;
  // A single hundred is "cent", never "un cent". It takes an s only when nothing follows it, it is
  // multiplied (c > 1) and plural is set: 200 gives "deux cents", 201 gives "deux cent un".
  std::string head = c == 1 ? "cent" : std::string(kUnits[c]) + " cent";
  if (r == 0) return plural && c > 1 ? head + "s" : head;
  return head + " " + below_100(r, plural);
}

// Declared ahead because group_words and whole_words call each other.
std::string whole_words(std::uint64_t v, bool plural);

// Words of a group that may itself exceed 999 (only for billions).
std::string group_words(std::uint64_t n, bool plural) {
  // A billions count of 1000 or more, reached from 10^12 upward, is worded again by whole_words,
  // so 10^15 gives "un million milliards".
  return n < 1000 ? below_1000(static_cast<unsigned>(n), plural) : whole_words(n, plural);
}

std::string whole_words(std::uint64_t v, bool plural) {
  if (v == 0) return "zéro";
  const std::uint64_t billions = v / 1'000'000'000;
  const auto millions = static_cast<unsigned>((v / 1'000'000) % 1000);
  const auto thousands = static_cast<unsigned>((v / 1000) % 1000);
  const auto rest = static_cast<unsigned>(v % 1000);
  std::string out;
  auto add = [&out](const std::string& part) {
    if (!out.empty()) out += ' ';
    out += part;
  };
  if (billions > 0) add(group_words(billions, true) + (billions > 1 ? " milliards" : " milliard"));
  // Millions and billions keep plural endings, so 80 000 000 reads "quatre-vingts millions". The
  // thousands group passes false because "mille" never takes an s and the number before it drops
  // its own, as in "deux cent mille".
  if (millions > 0) add(below_1000(millions, true) + (millions > 1 ? " millions" : " million"));
  // 1000 is "mille", not "un mille"; only the last group gets the caller's plural flag.
  if (thousands == 1) {
    add("mille");
  } else if (thousands > 1) {
    add(below_1000(thousands, false) + " mille");
  }
  if (rest > 0) add(below_1000(rest, plural));
  return out;
}

struct CurrencyWords {
  std::string_view plural;
  std::string_view singular;
};

CurrencyWords currency_words(std::string_view currency) {
  // Trimmed and upper-cased before comparing, so " cdf " matches. Any other or empty code, "XAF"
  // included, falls through to CFA francs.
  const std::string code = text::to_upper(text::trim(currency));
  if (code == "CDF") return {"francs congolais", "franc congolais"};
  if (code == "EUR" || code == "€") return {"euros", "euro"};
  if (code == "USD" || code == "$") return {"dollars américains", "dollar américain"};
  return {"francs CFA", "franc CFA"};
}

}  // namespace

std::string number_in_words(double value) {
  if (!std::isfinite(value)) return "zéro";
  // Fractions are cut toward zero, so 12.9 gives "douze" and -0.5 gives "zéro" with no "moins",
  // since the sign is only added once v is nonzero.
  const double magnitude = std::min(std::trunc(std::fabs(value)), kMaxWordedValue);
  const auto v = static_cast<std::uint64_t>(magnitude);
  if (v == 0) return "zéro";
  const std::string words = whole_words(v, true);
  return value < 0 ? "moins " + words : words;
}

std::string amount_in_words(double value, std::string_view currency) {
  // floor(x + 0.5) moves halves upward: 1.5 gives 2 and -2.5 gives -2. Non-finite input becomes 0.
  const double rounded = std::isfinite(value) ? std::floor(value + 0.5) : 0.0;
  const CurrencyWords words = currency_words(currency);
  // Singular for 0, 1 and -1, plural otherwise; no "de" is inserted, so one million reads "Un
  // million francs CFA".
  const bool plural = std::fabs(rounded) > 1;
  return text::capitalize_first(number_in_words(rounded) + " " +
                                std::string(plural ? words.plural : words.singular));
}

}  // namespace solvane::modules
