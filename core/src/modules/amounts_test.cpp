/*
 * GoogleTest cases that fix the observable behaviour of amount formatting, French number reading,
 * field classification, display text and amounts in words. Each table pairs an input with the
 * exact expected string, and the streamed value labels any failure. Calls made with one argument
 * show that the default currency is "FCFA".
 */
#include "solvane/modules/amounts.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace solvane::modules {
namespace {

TEST(Amounts, FormatRoundsHalfUpAndGroupsByThree) {
  // -1500.5 + 0.5 floors to -1500, and -2.5 gives -2, because halves go upward rather than away
  // from zero. NaN shows 0, and 1e15 keeps every digit.
  const std::pair<double, const char*> cases[] = {
      {0, "0 FCFA"},
      {1234567, "1 234 567 FCFA"},
      {-1500.5, "-1 500 FCFA"},
      {2.5, "3 FCFA"},
      {-2.5, "-2 FCFA"},
      {-0.4, "0 FCFA"},
      {999.5, "1 000 FCFA"},
      {NAN, "0 FCFA"},
      {1e15, "1 000 000 000 000 000 FCFA"},
  };
  for (const auto& [v, out] : cases) EXPECT_EQ(format_amount(v), out) << v;
  // A given currency replaces the default and is printed exactly as passed.
  EXPECT_EQ(format_amount(25000, "CDF"), "25 000 CDF");
}

TEST(Amounts, ReadsTypedNumbersTheFrenchWay) {
  // Empty input reads as 0, not as a failure.
  EXPECT_EQ(read_number(""), 0.0);
  EXPECT_EQ(read_number("25 000"), 25000.0);
  EXPECT_EQ(read_number("25\u00a0000,5"), 25000.5);
  EXPECT_EQ(read_number("1\u202f234"), 1234.0);
  EXPECT_EQ(read_number("-3,25"), -3.25);
  EXPECT_EQ(read_number("1,5,2"), std::nullopt);  // only the first comma is a decimal point
  // Each of these fails either the digit grammar or the finiteness check ("1e999" overflows).
  for (const char* bad : {"abc", "12abc", ",", "-", "1e", "Infinity", "0x10", "1e999"}) {
    EXPECT_EQ(read_number(bad), std::nullopt) << bad;
  }
}

TEST(Amounts, AmountTest) {
  struct Case {
    const char* key;
    const char* type;
    bool amount;
  };
  // "montant_mois" is vetoed by "mois" despite its money fragment. "habitant_mobilises" has no
  // money fragment. "prix_unitaire" has a text type. "duree_montant" counts because its montant
  // type is checked before any veto.
  const Case cases[] = {
      {"depense_logistique", "montant", true}, {"nb_occupants", "entier", false},
      {"reste_a_payer", "calcule", true},      {"habitant_mobilises", "entier", false},
      {"quantite_elements", "entier", false},  {"montant_mois", "decimal", false},
      {"Cout_Total", "ENTIER", true},          {"prix_unitaire", "texte", false},
      {"duree_montant", "montant", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_amount_field(c.key, c.type), c.amount) << c.key;
}

TEST(Amounts, DisplayForms) {
  const FieldDef amount{
      .cle = "cotisation_mensuelle", .libelle = "Forfait mensuel", .type = "montant"};
  const FieldDef count{.cle = "nb_occupants", .libelle = "Personnes parcelle", .type = "entier"};
  const FieldDef km{.cle = "kilometrage", .libelle = "Kilométrage", .type = "entier"};
  const FieldDef pct{.cle = "part_pct", .libelle = "Part", .type = "decimal"};
  const FieldDef dec{.cle = "poids", .libelle = "Poids", .type = "decimal"};
  const FieldDef text{.cle = "chef_menage", .libelle = "Chef", .type = "texte"};
  struct Case {
    const FieldDef* field;
    Value value;
    const char* shown;
  };
  // Amount rows show 0 for blank or unreadable input. Other kinds show the dash for null, empty or
  // whitespace text. "7,5" reads through its decimal comma, and 2.0 drops its zero decimals.
  const Case cases[] = {
      {&amount, "", "0 FCFA"},
      {&amount, Value(), "0 FCFA"},
      {&amount, "12 500", "12 500 FCFA"},
      {&amount, "abc", "0 FCFA"},
      {&count, "", "—"},
      {&count, Value(), "—"},
      {&count, 1250, "1 250"},
      {&count, "  ", "—"},
      {&count, "douze", "douze"},
      {&km, 148200.4, "148 200 km"},
      {&pct, 12.346, "12,35 %"},
      {&pct, "7,5", "7,5 %"},
      {&dec, 1234.5, "1 234,5"},
      {&dec, 2.0, "2"},
      {&text, "  Mabiala ", "Mabiala"},
      {&text, 6, "6"},
      {&text, true, "true"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display_value(*c.field, c.value), c.shown)
        << c.field->cle << " " << value_as_text(c.value);
  }
  // The currency argument of display_value replaces the default.
  EXPECT_EQ(display_value(amount, 5000, "CDF"), "5 000 CDF");
}

TEST(Amounts, KilometreAndPercentageTests) {
  EXPECT_TRUE(is_kilometre_field("distance", "Distance (km)"));
  // Rejected twice over: the underscore leaves "km" without a word boundary, and "tarif" is a
  // price fragment.
  EXPECT_FALSE(is_kilometre_field("tarif_km", "Tarif"));
  EXPECT_FALSE(is_kilometre_field("kms_total", "Total"));  // "kms" is not the word km
  EXPECT_TRUE(is_percentage_field("remise", "Remise (%)"));
  EXPECT_TRUE(is_percentage_field("taux_pct", "Taux"));
  EXPECT_FALSE(is_percentage_field("montant_pct", "Montant"));
  // These keys with a neutral label must match neither test.
  for (const char* key : {"cotisation_mensuelle", "nb_occupants", "reste_a_payer"}) {
    EXPECT_FALSE(is_kilometre_field(key, "x"));
    EXPECT_FALSE(is_percentage_field(key, "x"));
  }
}

TEST(AmountWords, FrenchNumbers) {
  // Rows worth knowing: 80000 has no s before "mille" while 80000000 keeps it before "millions",
  // and -0.5 and 12.9 show that fractions are cut toward zero.
  const std::pair<double, const char*> cases[] = {
      {0, "zéro"},
      {1, "un"},
      {16, "seize"},
      {17, "dix-sept"},
      {21, "vingt et un"},
      {61, "soixante et un"},
      {70, "soixante-dix"},
      {71, "soixante et onze"},
      {72, "soixante-douze"},
      {80, "quatre-vingts"},
      {81, "quatre-vingt-un"},
      {90, "quatre-vingt-dix"},
      {91, "quatre-vingt-onze"},
      {99, "quatre-vingt-dix-neuf"},
      {100, "cent"},
      {101, "cent un"},
      {180, "cent quatre-vingts"},
      {200, "deux cents"},
      {201, "deux cent un"},
      {1000, "mille"},
      {1001, "mille un"},
      {80000, "quatre-vingt mille"},
      {56000, "cinquante-six mille"},
      {200000, "deux cent mille"},
      {245000, "deux cent quarante-cinq mille"},
      {1000000, "un million"},
      {2000000, "deux millions"},
      {80000000, "quatre-vingts millions"},
      {1000000000, "un milliard"},
      {2000080000, "deux milliards quatre-vingt mille"},
      {999999999999,
       "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf "
       "millions neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf"},
      {-2, "moins deux"},
      {-0.5, "zéro"},
      {12.9, "douze"},
  };
  for (const auto& [v, words] : cases) EXPECT_EQ(number_in_words(v), words) << v;
}

TEST(AmountWords, WithCurrency) {
  struct Case {
    double value;
    const char* currency;
    const char* words;
  };
  const Case cases[] = {
      {56000, "FCFA", "Cinquante-six mille francs CFA"},
      {1, "FCFA", "Un franc CFA"},
      {0, "FCFA", "Zéro franc CFA"},
      {-2, "FCFA", "Moins deux francs CFA"},
      {-1, "FCFA", "Moins un franc CFA"},
      {1000000, "FCFA", "Un million francs CFA"},
      {71, "XAF", "Soixante et onze francs CFA"},
      {81, "", "Quatre-vingt-un francs CFA"},
      {1001, " cdf ", "Mille un francs congolais"},
      {1, "CDF", "Un franc congolais"},
      {2, "€", "Deux euros"},
      {1, "eur", "Un euro"},
      {1.4, "$", "Un dollar américain"},
      {1.5, "USD", "Deux dollars américains"},
      {NAN, "FCFA", "Zéro franc CFA"},
  };
  for (const Case& c : cases) EXPECT_EQ(amount_in_words(c.value, c.currency), c.words) << c.value;
}

}  // namespace
}  // namespace solvane::modules
