/*
 * Table-driven tests of the date helpers: each case pairs an input with the expected ISO text or
 * error message, and the loops report the input on failure. The message constants repeat the texts
 * of dates.cpp, so a change of wording there must be made here too.
 */
#include "solvane/modules/dates.hpp"

#include <gtest/gtest.h>

namespace solvane::modules {
namespace {

constexpr const char* kFormat = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
constexpr const char* kMonth = "Le mois doit être compris entre 01 et 12.";
constexpr const char* kYear = "L'année doit être comprise entre 1900 et 2100.";
constexpr const char* kDay = "Le jour doit être compris entre 01 et 31.";

TEST(Dates, FullCheck) {
  struct Case {
    const char* in;
    const char* iso;      // when valid
    const char* message;  // when invalid
  };
  // Whitespace around a valid date is trimmed; 2000 is a leap year and 2100 is not, and a zero day
  // is reported as a nonexistent date because the day is checked last.
  const Case cases[] = {
      {"20/11/2026", "2026-11-20", nullptr},
      {"  29/02/2028\t", "2028-02-29", nullptr},
      {"29/02/2000", "2000-02-29", nullptr},
      {"01/01/1900", "1900-01-01", nullptr},
      {"31/12/2100", "2100-12-31", nullptr},
      {"31/02/2026", nullptr, "La date 31/02/2026 n'existe pas dans le calendrier."},
      {"29/02/2100", nullptr, "La date 29/02/2100 n'existe pas dans le calendrier."},
      {"00/01/2026", nullptr, "La date 00/01/2026 n'existe pas dans le calendrier."},
      {"31/04/2026", nullptr, "La date 31/04/2026 n'existe pas dans le calendrier."},
      {"15/13/2026", nullptr, kMonth},
      {"15/00/2026", nullptr, kMonth},
      {"32/13/1800", nullptr, kMonth},  // the month is checked before the year
      {"01/01/1899", nullptr, kYear},
      {"01/01/2101", nullptr, kYear},
      {"1/1/2026", nullptr, kFormat},
      {"2026-11-20", nullptr, kFormat},
      {"20/11/26", nullptr, kFormat},
      {"20-11-2026", nullptr, kFormat},
      {"２0/11/2026", nullptr, kFormat},
      {"", nullptr, kFormat},
  };
  for (const Case& c : cases) {
    const DateCheck r = check_date(c.in);
    // A non-null iso marks a case expected to be valid.
    if (c.iso) {
      EXPECT_TRUE(r.valid) << c.in << ": " << r.erreur;
      EXPECT_EQ(r.iso, c.iso) << c.in;
    } else {
      EXPECT_FALSE(r.valid) << c.in;
      EXPECT_EQ(r.erreur, c.message) << c.in;
    }
  }
}

TEST(Dates, PartialCheckWhileTyping) {
  struct Case {
    const char* in;
    bool required;
    const char* message;  // nullptr when accepted
  };
  // Accepted partial inputs include a single digit and 12/11/20, which is too short for the full
  // check.
  const Case cases[] = {
      {"", true, "La date est obligatoire (format JJ/MM/AAAA)."},
      {"   ", false, nullptr},
      {"3", true, nullptr},
      {"32", true, kDay},
      {"00", true, kDay},
      {"12/1", true, nullptr},
      {"1213", true, kMonth},
      {"12/00", true, kMonth},
      {"12/11/20", true, nullptr},
      {"31/02/2026", true, "La date 31/02/2026 n'existe pas dans le calendrier."},
      {"20/11/2026", false, nullptr},
  };
  for (const Case& c : cases) {
    const DateCheck r = check_date_partial(c.in, c.required);
    // Acceptance is derived from the absence of an expected message.
    EXPECT_EQ(r.valid, c.message == nullptr) << c.in;
    if (c.message) EXPECT_EQ(r.erreur, c.message) << c.in;
  }
}

TEST(Dates, MaskAndIsoConversion) {
  // Masking ignores letters, keeps eight digits at most, and turns a leading ISO date into the
  // display form even when a time follows.
  const std::pair<const char*, const char*> masks[] = {
      {"", ""},
      {"2", "2"},
      {"20", "20"},
      {"201", "20/1"},
      {"2011", "20/11"},
      {"20112", "20/11/2"},
      {"20112026", "20/11/2026"},
      {"2011202699", "20/11/2026"},
      {"20/11/2026", "20/11/2026"},
      {"ab2c0", "20"},
      {"2026-11-20T10:00", "20/11/2026"},
      {" 2026-11-20 ", "20/11/2026"},
  };
  for (const auto& [in, out] : masks) EXPECT_EQ(mask_date(in), out) << in;

  EXPECT_EQ(iso_to_display("2026-11-20T10:00:00.000Z"), "20/11/2026");
  EXPECT_EQ(iso_to_display("20/11/2026"), "20/11/2026");
  // Non-ISO text comes back unchanged, surrounding blanks included.
  EXPECT_EQ(iso_to_display(" hier "), " hier ");
}

TEST(Dates, CivilCalendar) {
  const CivilDate epoch = civil_from_days(0);
  EXPECT_EQ(epoch.year, 1970);
  EXPECT_EQ(epoch.month, 1);
  EXPECT_EQ(epoch.day, 1);
  // 11016 days after 1970-01-01 is the leap day of 2000.
  const CivilDate leap = civil_from_days(11016);  // 2000-02-29
  EXPECT_EQ(leap.year, 2000);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
  // Negative counts reach the previous year.
  EXPECT_EQ(civil_from_days(-1).year, 1969);
}

}  // namespace
}  // namespace solvane::modules
