/*
 * Checks the UTF-8 text helpers: lower, upper and accent-folded forms of French and Latin
 * Extended-A text, trimming and collapsing of blanks including the no-break space, capitalising a
 * first letter, comparing without case, counting characters, and replacing malformed bytes without
 * losing the text around them.
 */
#include "solvane/text.hpp"

#include <gtest/gtest.h>

namespace solvane::text {
namespace {

TEST(Text, CaseMappingCoversFrenchAndLatinExtendedA) {
  struct Case {
    const char* in;
    const char* lower;
    const char* upper;
    const char* folded;
  };
  // Folding lowers, strips accents and spreads Œ and ß over two letters, while upper case leaves ß
  // as it is; ° and × go through every mapping unchanged.
  const Case cases[] = {
      {"Été à Pointe-Noire", "été à pointe-noire", "ÉTÉ À POINTE-NOIRE", "ete a pointe-noire"},
      {"ŒUVRE Çà", "œuvre çà", "ŒUVRE ÇÀ", "oeuvre ca"},
      {"Łódź Ÿ", "łódź ÿ", "ŁÓDŹ Ÿ", "lodz y"},
      {"N° 12 × 3", "n° 12 × 3", "N° 12 × 3", "n° 12 × 3"},
      {"Straße", "straße", "STRAßE", "strasse"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_lower(c.in), c.lower) << c.in;
    EXPECT_EQ(to_upper(c.in), c.upper) << c.in;
    EXPECT_EQ(fold(c.in), c.folded) << c.in;
  }
}

TEST(Text, BlanksAndFirstLetter) {
  EXPECT_EQ(trim("\u00a0  Date \t"), "Date");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(collapse_blanks("a  \t b\u00a0\u00a0c"), "a b c");
  EXPECT_EQ(capitalize_first("état"), "État");
  EXPECT_EQ(capitalize_first(""), "");
  EXPECT_TRUE(iequals("STATUT Réglé", "statut réglé"));
  EXPECT_EQ(length("Réf."), 4u);
}

TEST(Text, InvalidUtf8NeverBreaksTheText) {
  const std::string bad = "a\xC3\x28z\xF0\x9F";
  EXPECT_EQ(to_lower(bad), "a\uFFFD(z\uFFFD\uFFFD");
  EXPECT_EQ(length("\xE2\x82"), 2u);
}

}  // namespace
}  // namespace solvane::text
