// Money per calendar month over the last twelve months: what was called and
// what came in, for the dashboard's chart and the synthesis report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/value.hpp"

namespace solvane::modules {

struct MonthTotals {
  int year = 0;
  int month = 0;  // 1 to 12
  double called = 0;
  double collected = 0;
  std::size_t records = 0;  // records counted in this month

  bool operator==(const MonthTotals&) const = default;
};

struct MonthlySeries {
  std::vector<MonthTotals> months;  // twelve, oldest first, the current month last
  std::size_t undated = 0;          // records left out: no readable date
  std::size_t unreadable = 0;       // records of these months left out: an amount that is no whole number

  bool operator==(const MonthlySeries&) const = default;
};

// Which fields of a record hold its date and its two amounts.
struct MonthlyFields {
  std::string_view date;
  std::string_view called;
  std::string_view collected;
};

// The twelve months ending with the month of `today` ("JJ/MM/AAAA"; an
// invalid text gives no months). A record counts in the month of its date;
// records dated outside the twelve months are simply not in the picture.
// Amounts are read as an amount field reads them: a decimal part or text
// that is no number leaves the whole record out, counted in `unreadable`.
MonthlySeries monthly_series(const std::vector<Record>& records, const MonthlyFields& fields,
                             std::string_view today);

// The records that make a module's money figures: never training records;
// example records only while the module holds no real one.
std::vector<Record> figure_records(const std::vector<Record>& records);

}  // namespace solvane::modules
