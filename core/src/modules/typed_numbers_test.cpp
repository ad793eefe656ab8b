#include "solvane/modules/typed_numbers.hpp"

#include <gtest/gtest.h>

namespace solvane::modules {
namespace {

constexpr auto N = NumberReading::Number;
constexpr auto E = NumberReading::Empty;
constexpr auto D = NumberReading::DecimalPart;
constexpr auto X = NumberReading::NotANumber;

TEST(TypedNumber, ReadAsAFrenchReaderMeansIt) {
  const struct {
    const char* type;
    const char* text;
    NumberReading reading;
    double value;
  } cases[] = {
      // Thousands, grouped by blanks, points or commas.
      {"montant", "1500", N, 1500},
      {"montant", "1 500", N, 1500},
      {"montant", "1\u00A0500\u202F000", N, 1500000},
      {"montant", "1.500", N, 1500},
      {"montant", "1,500", N, 1500},
      {"montant", "1 000 000", N, 1000000},
      {"montant", "1.000.000", N, 1000000},
      {"entier", "-30", N, -30},
      {"entier", "+7", N, 7},
      {"montant", "-0", N, 0},
      // Zero decimals change nothing: spreadsheets write amounts that way.
      {"montant", "1 500,00", N, 1500},
      {"montant", "10000.0", N, 10000},
      // Decimals in a whole-number field are refused, never glued on or dropped.
      {"montant", "1 500,50", D, 1500.5},
      {"montant", "10 000,5", D, 10000.5},
      {"montant", "12,5", D, 12.5},
      {"entier", "1.5", D, 1.5},
      {"montant", ",5", D, 0.5},
      // Nothing a reader could take for a number.
      {"montant", "abc", X, 0},
      {"montant", "12a", X, 0},
      {"montant", "1-2", X, 0},
      {"montant", "1,5000", X, 0},
      {"montant", "1.50.000", X, 0},
      {"montant", "1 500,", X, 0},
      {"montant", "1e3", X, 0},
      {"montant", "1 500,5050", X, 0},
      // Nothing typed.
      {"montant", "", E, 0},
      {"montant", "   ", E, 0},
      {"montant", "-", E, 0},
      {"entier", ",", E, 0},
      // A decimal field keeps its decimals; one separator alone is the decimal mark.
      {"decimal", "12,5", N, 12.5},
      {"decimal", "-3.25", N, -3.25},
      {"decimal", "1,500", N, 1.5},
      {"decimal", ",5", N, 0.5},
      {"decimal", "1.500,25", N, 1500.25},
      {"decimal", "1,500.25", N, 1500.25},
      {"decimal", "1 000 000,125", N, 1000000.125},
      {"decimal", "1.000.000", N, 1000000},
      {"decimal", "1.2.3", X, 0},
      {"decimal", "1,50.2", X, 0},
      {"decimal", "-.", E, 0},
  };
  for (const auto& c : cases) {
    const TypedNumber got = read_typed_number(c.type, c.text);
    EXPECT_EQ(got.reading, c.reading) << c.type << " «" << c.text << "»";
    if (c.reading == N || c.reading == D) EXPECT_DOUBLE_EQ(got.value, c.value) << c.text;
  }
}

TEST(TypedNumber, Messages) {
  EXPECT_EQ(typed_number_error("Somme encaissée/payée", D),
            "Le champ « Somme encaissée/payée » n'accepte pas de décimales.");
  EXPECT_EQ(typed_number_error("Personnes", X), "Le champ « Personnes » doit contenir un nombre.");
  EXPECT_EQ(typed_number_error("Personnes", N), "");
  EXPECT_EQ(typed_number_error("Personnes", E), "");
}

}  // namespace
}  // namespace solvane::modules
