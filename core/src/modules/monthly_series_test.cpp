/*
 * Tests monthly_series and figure_records: the window across a year boundary and in December, the
 * month each single record lands in, how undated or unreadable records are counted, sums per
 * month, no months without a valid today, and the choice among training, example and real records.
 */
#include "solvane/modules/monthly_series.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace solvane::modules {
namespace {

constexpr MonthlyFields kDues{
    .date = "date_versement", .called = "montant_attendu", .collected = "montant_verse"};

// A null date leaves the date key unset, so the undated cases test a missing field rather than a
// stored null.
Record dues(Value date, Value called, Value collected) {
  Record r;
  if (!date.is_null()) r.set("date_versement", std::move(date));
  r.set("montant_attendu", std::move(called));
  r.set("montant_verse", std::move(collected));
  return r;
}

TEST(MonthlySeries, TwelveMonthsEndingWithTheCurrentOneAcrossAYearBoundary) {
  // Today in February 2027 puts March 2026 at index 0, December 2026 at 9 and January 2027 at 10.
  const MonthlySeries s = monthly_series({}, kDues, "15/02/2027");
  ASSERT_EQ(s.months.size(), 12U);
  EXPECT_EQ(s.months.front().year, 2026);
  EXPECT_EQ(s.months.front().month, 3);
  EXPECT_EQ(s.months[9].year, 2026);
  EXPECT_EQ(s.months[9].month, 12);
  EXPECT_EQ(s.months[10].year, 2027);
  EXPECT_EQ(s.months[10].month, 1);
  EXPECT_EQ(s.months.back().month, 2);
  // December: the window is the calendar year itself.
  const MonthlySeries december = monthly_series({}, kDues, "31/12/2026");
  EXPECT_EQ(december.months.front().year, 2026);
  EXPECT_EQ(december.months.front().month, 1);
  EXPECT_EQ(december.months.back().month, 12);
}

TEST(MonthlySeries, EachRecordInTheMonthOfItsDate) {
  // Today is 15/02/2027: the window runs from 01/03/2026 to 28/02/2027.
  const struct {
    // Each row is one record on its own. `month` is its expected window index, and `undated` and
    // `unreadable` are the counts expected with it.
    const char* what;
    Value date;
    Value called;
    Value collected;
    std::optional<std::size_t> month;  // index in the window; none: not in the picture
    std::size_t undated;
    std::size_t unreadable;
  } cases[] = {
      {"first day of the window", Value("01/03/2026"), Value(5000), Value(4000), 0, 0, 0},
      {"day before the window", Value("28/02/2026"), Value(5000), Value(4000), std::nullopt, 0, 0},
      {"last day of a month", Value("31/12/2026"), Value(5000), Value(4000), 9, 0, 0},
      {"first day of the next year", Value("01/01/2027"), Value(5000), Value(4000), 10, 0, 0},
      {"last day of the window", Value("28/02/2027"), Value(5000), Value(4000), 11, 0, 0},
      {"after today's month", Value("01/03/2027"), Value(5000), Value(4000), std::nullopt, 0, 0},
      {"a year earlier, same month", Value("15/02/2026"), Value(5000), Value(4000), std::nullopt,
       0, 0},
      {"stored as AAAA-MM-JJ", Value("2026-07-04"), Value(5000), Value(4000), 4, 0, 0},
      {"amounts typed with blanks", Value("10/10/2026"), Value("5 000"), Value("4 000"), 7, 0, 0},
      {"zero decimals are whole", Value("10/10/2026"), Value("5 000,00"), Value(4000.0), 7, 0, 0},
      {"nothing collected yet", Value("10/10/2026"), Value(5000), Value(""), 7, 0, 0},
      {"no date", Value(), Value(5000), Value(4000), std::nullopt, 1, 0},
      {"empty date", Value(""), Value(5000), Value(4000), std::nullopt, 1, 0},
      {"impossible date", Value("31/02/2027"), Value(5000), Value(4000), std::nullopt, 1, 0},
      {"date that is no text", Value(20270201), Value(5000), Value(4000), std::nullopt, 1, 0},
      {"typed decimals refused", Value("10/10/2026"), Value("5 000,50"), Value(4000),
       std::nullopt, 0, 1},
      {"stored decimals refused", Value("10/10/2026"), Value(5000), Value(4000.5), std::nullopt,
       0, 1},
      {"text that is no number", Value("10/10/2026"), Value("cinq mille"), Value(4000),
       std::nullopt, 0, 1},
      {"unreadable outside the window", Value("10/10/2020"), Value("5 000,50"), Value(4000),
       std::nullopt, 0, 0},
  };
  // Every case checks all twelve months, so a record placed in the wrong month fails both in that
  // month and in its expected one.
  for (const auto& c : cases) {
    const Record r = dues(c.date, c.called, c.collected);
    const MonthlySeries s = monthly_series({r}, kDues, "15/02/2027");
    ASSERT_EQ(s.months.size(), 12U) << c.what;
    for (std::size_t i = 0; i < 12; ++i) {
      const MonthTotals& m = s.months[i];
      // Comparing the optional with `i` is false for nullopt, so a case without a month expects
      // every month to stay empty.
      const bool here = c.month == i;
      EXPECT_EQ(m.records, here ? 1U : 0U) << c.what << " month " << i;
      // Every case that lands reads the called amount as 5000, whether it is stored as 5000 or
      // typed as "5 000" or "5 000,00".
      EXPECT_EQ(m.called, here ? 5000 : 0) << c.what << " month " << i;
      // The expected collected amount is the case's own collected value read as a number, so each
      // row states it once.
      EXPECT_EQ(m.collected, here ? value_as_number(c.collected).value_or(-1) : 0)
          << c.what << " month " << i;
    }
    EXPECT_EQ(s.undated, c.undated) << c.what;
    EXPECT_EQ(s.unreadable, c.unreadable) << c.what;
  }
}

TEST(MonthlySeries, SumsPerMonth) {
  // Today 15/12/2026 gives January to December 2026. November is index 10: 60000 + 300000 = 360000
  // called and 56000 + 245000 = 301000 collected. The undated record adds only to `undated`.
  const MonthlySeries s = monthly_series(
      {dues(Value("28/11/2026"), Value(60000), Value(56000)),
       dues(Value("29/11/2026"), Value(300000), Value(245000)),
       dues(Value("02/12/2026"), Value(120000), Value(120000)),
       dues(Value(), Value(1000), Value(1000))},
      kDues, "15/12/2026");
  EXPECT_EQ(s.months[10], (MonthTotals{.year = 2026,
                                       .month = 11,
                                       .called = 360000,
                                       .collected = 301000,
                                       .records = 2}));
  EXPECT_EQ(s.months[11], (MonthTotals{.year = 2026,
                                       .month = 12,
                                       .called = 120000,
                                       .collected = 120000,
                                       .records = 1}));
  EXPECT_EQ(s.undated, 1U);
}

TEST(MonthlySeries, NoMonthsWithoutAValidToday) {
  // An empty today yields no months, even when a record could be placed.
  EXPECT_TRUE(monthly_series({dues(Value("28/11/2026"), Value(1), Value(1))}, kDues, "")
                  .months.empty());
  // Month 13 makes today invalid, so the window stays empty.
  EXPECT_TRUE(monthly_series({}, kDues, "2026-13-01").months.empty());
}

// Training and example alone give only the example. Adding a real record leaves only the real one.
// Training alone gives nothing.
TEST(FigureRecords, TrainingNeverExamplesOnlyWithoutRealRecords) {
  Record example;
  example.set("est_exemple", true);
  example.set("code", "EX");
  Record training;
  training.set("est_formation", true);
  training.set("code", "FO");
  Record real;
  real.set("code", "RE");
  const auto codes = [](const std::vector<Record>& records) {
    std::string out;
    for (const Record& r : records) out += value_as_text(r.get("code"));
    return out;
  };
  EXPECT_EQ(codes(figure_records({example, training})), "EX");
  EXPECT_EQ(codes(figure_records({example, training, real})), "RE");
  EXPECT_EQ(codes(figure_records({training})), "");
}

}  // namespace
}  // namespace solvane::modules
