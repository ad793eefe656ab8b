/*
 * Builds a twelve-month window of called and collected totals ending with the month of `today`,
 * and chooses which records feed the figures. monthly_series turns `today` into a month index,
 * lays out the twelve months, then places each record by its date field. Undated records and
 * records with unreadable amounts are counted apart. Amounts are read as a whole-number "montant"
 * field. figure_records drops training records and keeps example records only when no real record
 * is left.
 */
#include "solvane/modules/monthly_series.hpp"

#include <cmath>
#include <optional>

#include "solvane/modules/dates.hpp"
#include "solvane/modules/typed_numbers.hpp"

namespace solvane::modules {
namespace {

constexpr int kMonths = 12;

bool flag(const Record& r, std::string_view key) {
  const Value& v = r.get(key);
  return v.is_bool() && v.as_bool();
}

// Months counted from year 0, so that twelve months back is a subtraction.
std::optional<int> month_index(const Value& v) {
  if (!v.is_text()) return std::nullopt;
  const DateCheck d = check_date(iso_to_display(v.as_text()));
  if (!d.valid) return std::nullopt;
  // Year and month are read at fixed positions of d.iso, so this relies on its YYYY-MM-DD layout;
  // February 2027 gives 2027 * 12 + 1 = 24325.
  const int year = std::stoi(d.iso.substr(0, 4));
  const int month = std::stoi(d.iso.substr(5, 2));
  return year * kMonths + (month - 1);
}

// An amount as its form reads it: nothing or blank is 0; a decimal part or
// anything that is no number is refused.
std::optional<double> amount(const Value& v) {
  if (v.is_null()) return 0.0;
  if (v.is_number()) {
    const double d = v.as_number();
    // A stored number must be whole: 4000.0 is taken as 4000, while 4000.5 is refused just as
    // typed decimals are.
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    return d;
  }
  if (!v.is_text()) return std::nullopt;
  const TypedNumber n = read_typed_number("montant", v.as_text());
  switch (n.reading) {
    case NumberReading::Number:
      return n.value;
    case NumberReading::Empty:
      return 0.0;
    case NumberReading::DecimalPart:
    case NumberReading::NotANumber:
      break;
  }
  return std::nullopt;
}

}  // namespace

MonthlySeries monthly_series(const std::vector<Record>& records, const MonthlyFields& fields,
                             std::string_view today) {
  MonthlySeries out;
  const std::optional<int> now = month_index(Value(std::string(today)));
  if (!now) return out;
  // The window is the current month and the eleven before it: from 24325 (February 2027), first is
  // 24314, which is March 2026.
  const int first = *now - (kMonths - 1);
  for (int i = first; i <= *now; ++i) {
    // Inverts month_index: 24314 / 12 = 2026 and 24314 % 12 + 1 = 3.
    out.months.push_back({.year = i / kMonths, .month = (i % kMonths) + 1});
  }
  for (const Record& r : records) {
    const std::optional<int> when = month_index(r.get(fields.date));
    if (!when) {
      ++out.undated;
      continue;
    }
    // Dates outside the window are dropped before the amounts are read, so an unreadable amount
    // there is not counted as unreadable.
    if (*when < first || *when > *now) continue;
    const std::optional<double> called = amount(r.get(fields.called));
    const std::optional<double> collected = amount(r.get(fields.collected));
    // One bad amount drops the whole record, so a month's called and collected totals always come
    // from the same records.
    if (!called || !collected) {
      ++out.unreadable;
      continue;
    }
    // *when - first lies in 0..11 here because of the range check above.
    MonthTotals& m = out.months[static_cast<std::size_t>(*when - first)];
    m.called += *called;
    m.collected += *collected;
    ++m.records;
  }
  return out;
}

// Training records never count. Example records count only when no real record remains, so with
// nothing but training records the result is empty.
std::vector<Record> figure_records(const std::vector<Record>& records) {
  std::vector<Record> counted;
  std::vector<Record> real;
  for (const Record& r : records) {
    if (flag(r, "est_formation")) continue;
    counted.push_back(r);
    if (!flag(r, "est_exemple")) real.push_back(r);
  }
  return real.empty() ? counted : real;
}

}  // namespace solvane::modules
