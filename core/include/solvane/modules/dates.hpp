// Business dates: typed, checked and stored as "JJ/MM/AAAA".
#pragma once

#include <string>
#include <string_view>

namespace solvane::modules {

struct DateCheck {
  bool valid = false;
  std::string iso;     // "AAAA-MM-JJ" after a successful full check
  std::string erreur;  // the French message when invalid
};

// Full check of a "JJ/MM/AAAA" date.
DateCheck check_date(std::string_view text);
// Check while the user is still typing: incomplete dates pass.
DateCheck check_date_partial(std::string_view text, bool required);
// What a date box shows for typed or pasted text ("20112026" -> "20/11/2026").
std::string mask_date(std::string_view typed);
// "AAAA-MM-JJ..." -> "JJ/MM/AAAA"; any other text unchanged.
std::string iso_to_display(std::string_view text);

struct CivilDate {
  int year;
  int month;
  int day;
};
// Gregorian date of a day count since 1970-01-01.
CivilDate civil_from_days(long long days);
bool is_leap_year(int year);
int days_in_month(int year, int month);

}  // namespace solvane::modules
