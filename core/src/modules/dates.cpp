/*
 * Checks, masks and converts dates typed as JJ/MM/AAAA. check_date gives the strict verdict and
 * the AAAA-MM-JJ form; check_date_partial tolerates unfinished input and hands over to check_date
 * once ten characters are typed; mask_date reshapes typed digits into the slashed layout;
 * iso_to_display turns stored ISO text back into the display form. civil_from_days turns a day
 * count from 1970-01-01 into a calendar date.
 */
#include "solvane/modules/dates.hpp"

#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2100;
// mask_date keeps at most eight digits, the length of JJMMAAAA.
constexpr std::size_t kMaxMaskDigits = 8;

constexpr std::string_view kFormatMessage = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
constexpr std::string_view kMonthMessage = "Le mois doit être compris entre 01 et 12.";
constexpr std::string_view kYearMessage = "L'année doit être comprise entre 1900 et 2100.";
constexpr std::string_view kDayMessage = "Le jour doit être compris entre 01 et 31.";
constexpr std::string_view kRequiredMessage = "La date est obligatoire (format JJ/MM/AAAA).";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool digits_at(std::string_view s, std::size_t pos, std::size_t n) {
  if (pos + n > s.size()) return false;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!is_digit(s[i])) return false;
  }
  return true;
}

// Assumes only digits; callers check them first and pass at most four.
int to_int(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Whether the text opens with "AAAA-MM-JJ".
bool starts_with_iso(std::string_view s) {
  // The size test sits before the reads at positions 4 to 9, so shorter text is never indexed past
  // its end; anything after the tenth character, such as a time, is ignored.
  return digits_at(s, 0, 4) && s.size() >= 10 && s[4] == '-' && digits_at(s, 5, 2) && s[7] == '-' &&
         digits_at(s, 8, 2);
}

std::string iso_prefix_as_display(std::string_view s) {
  return std::string(s.substr(8, 2)) + "/" + std::string(s.substr(5, 2)) + "/" +
         std::string(s.substr(0, 4));
}

DateCheck invalid(std::string message) { return {.valid = false, .erreur = std::move(message)}; }

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // A month outside 1 to 12 yields 0, so every day then fails; February gets 29 in leap years, so
  // 2000 qualifies but 2100 does not.
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

CivilDate civil_from_days(long long days) {
  // Days to proleptic Gregorian date, counting in 400-year eras from 0000-03-01.
  const long long z = days + 719468;
  // Subtracting 146096 before dividing makes the division round down for negative counts, so day
  // -1 lands in the era before.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March; day 0 gives doy 306 and mp 10, which maps to January with day 306
  // - 306 + 1 = 1.
  const long long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Years begin in March here, so January and February belong to the next calendar year: for day
  // 0, yoe 369 and era 4 give 369 + 1600 + 1 = 1970.
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

DateCheck check_date(std::string_view text) {
  const std::string_view s = text::trim(text);
  // Only the exact ten-character layout passes; a multi-byte digit or a two-digit year fails here
  // with the format message.
  if (s.size() != 10 || !digits_at(s, 0, 2) || s[2] != '/' || !digits_at(s, 3, 2) || s[5] != '/' ||
      !digits_at(s, 6, 4)) {
    return invalid(std::string(kFormatMessage));
  }
  const int day = to_int(s.substr(0, 2));
  const int month = to_int(s.substr(3, 2));
  const int year = to_int(s.substr(6, 4));
  // Month, then year, then day are checked, so the first failing part sets the message.
  if (month < 1 || month > 12) return invalid(std::string(kMonthMessage));
  if (year < kMinYear || year > kMaxYear) return invalid(std::string(kYearMessage));
  if (day < 1 || day > days_in_month(year, month)) {
    return invalid("La date " + std::string(s) + " n'existe pas dans le calendrier.");
  }
  return {.valid = true,
          .iso = std::string(s.substr(6, 4)) + "-" + std::string(s.substr(3, 2)) + "-" +
                 std::string(s.substr(0, 2))};
}

DateCheck check_date_partial(std::string_view text, bool required) {
  const std::string_view s = text::trim(text);
  if (s.empty()) {
    return required ? invalid(std::string(kRequiredMessage)) : DateCheck{.valid = true};
  }
  // Separators are ignored, so 1213 and 12/13 are read the same way.
  std::string digits;
  for (char c : s) {
    if (is_digit(c)) digits += c;
  }
  // Each part is checked only once both its digits are typed, so a lone 3 is accepted.
  if (digits.size() >= 2) {
    const int day = to_int(std::string_view(digits).substr(0, 2));
    if (day < 1 || day > 31) return invalid(std::string(kDayMessage));
  }
  if (digits.size() >= 4) {
    const int month = to_int(std::string_view(digits).substr(2, 2));
    if (month < 1 || month > 12) return invalid(std::string(kMonthMessage));
  }
  // text::length rather than size, so ten characters of any width trigger the full check; the ISO
  // text is cleared because this is only a typing check.
  if (text::length(s) == 10) {
    DateCheck full = check_date(s);
    full.iso.clear();
    return full;
  }
  return {.valid = true};
}

std::string mask_date(std::string_view typed) {
  const std::string_view s = text::trim(typed);
  if (starts_with_iso(s)) return iso_prefix_as_display(s);
  std::string digits;
  for (char c : s) {
    if (is_digit(c) && digits.size() < kMaxMaskDigits) digits += c;
  }
  // Digits already typed are regrouped, so 201 becomes 20/1; digits past the eighth were dropped
  // above.
  if (digits.size() <= 2) return digits;
  if (digits.size() <= 4) return digits.substr(0, 2) + "/" + digits.substr(2);
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
}

std::string iso_to_display(std::string_view text) {
  const std::string_view s = text::trim(text);
  if (starts_with_iso(s)) return iso_prefix_as_display(s);
  // Returns the original untrimmed text when it is not ISO.
  return std::string(text);
}

}  // namespace solvane::modules
