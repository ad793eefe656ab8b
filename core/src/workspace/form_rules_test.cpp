/*
 * Table-driven checks of the form number rules: how number_entry_text shows a stored value after
 * the field is left and while it is focused, how clean_number_entry turns keystrokes into a
 * number, an empty string or the text as typed, and how validate_record reports at most one error
 * per field in field order. The record test first breaks a different rule in each field, then
 * repairs them step by step.
 */
#include "solvane/workspace/form_rules.hpp"

#include <gtest/gtest.h>

namespace solvane::workspace {
namespace {

// Each case pairs a field type, a stored value and the focus state with the exact text expected on
// screen.
TEST(NumberEntry, ShownTextWhenLeftAndWhileFocused) {
  const struct {
    const char* type;
    Value value;
    bool focused;
    const char* expected;
  } cases[] = {
      {"montant", 2500, false, "2 500"},
      {"montant", 2500, true, "2500"},
      {"entier", -1234.9, false, "-1 234,9"},  // stored decimals are shown, not hidden
      {"entier", -1234, false, "-1 234"},
      {"montant", "2 000,7", false, "2 000,7"},  // text that is not a whole number: as typed
      {"montant", "2.000", false, "2 000"},
      {"decimal", 12.5, false, "12,5"},
      {"decimal", 1234567.123456, false, "1 234 567,1235"},  // at most four decimals
      {"decimal", -2, false, "-2"},
      {"montant", "", false, ""},
      {"montant", Value(), false, ""},
      {"montant", "abc", false, "abc"},  // not a number: shown as it is
  };
  // The streamed type and value name the failing case in the test output.
  for (const auto& c : cases) {
    EXPECT_EQ(number_entry_text(c.type, c.value, c.focused), c.expected)
        << c.type << " " << value_as_text(c.value);
  }
}

// Cases cover thousands written with spaces, points, no-break and narrow no-break spaces, a lone
// sign or point read as empty, and text that keeps its keystrokes because it is not a number of
// that type.
TEST(NumberEntry, KeystrokesCleaned) {
  const struct {
    const char* type;
    const char* typed;
    Value expected;
  } cases[] = {
      {"montant", "2 500", 2500},
      {"montant", "1.500", 1500},
      {"montant", "12,5", "12,5"},  // decimals refused: kept as typed, for the form to say so
      {"decimal", "12,5", 12.5},
      {"decimal", "-3.25", -3.25},
      {"entier", "1\u00A0000\u202F000", 1000000},
      {"montant", "-", ""},
      {"decimal", ".", ""},
      {"decimal", "-.", ""},
      {"montant", "1-2", "1-2"},  // not a number: kept as typed
      {"montant", "abc", "abc"},
      {"montant", "", ""},
      {"decimal", "1.2.3", "1.2.3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clean_number_entry(c.type, c.typed), c.expected) << c.type << " " << c.typed;
  }
}

// Eight fields with different types, where "note" and "taux" are set so that they raise no error
// in the first pass.
TEST(ValidateRecord, FirstFailingRulePerField) {
  const std::vector<modules::FieldDef> fields = {
      {.cle = "nom", .libelle = "Nom", .type = "texte", .obligatoire = true},
      {.cle = "date", .libelle = "Date", .type = "date", .obligatoire = true},
      {.cle = "montant", .libelle = "Montant", .type = "montant"},
      {.cle = "nb", .libelle = "Personnes", .type = "entier", .obligatoire = true},
      {.cle = "taux", .libelle = "Taux", .type = "decimal"},
      {.cle = "note", .libelle = "Note", .type = "textarea"},
      {.cle = "verse", .libelle = "Versé", .type = "montant"},
      {.cle = "ancien", .libelle = "Ancien", .type = "montant"},
  };
  Record values;
  values.set("nom", "   ");
  // February 31 does not exist, so the date rule fires on a field that is not blank.
  values.set("date", "31/02/2026");
  // A whole negative amount passes the number reading and then fails the not-negative rule.
  values.set("montant", -5);
  // An empty text on an obligatory whole-number field hits the obligatory rule before any number
  // rule.
  values.set("nb", "");
  values.set("taux", -1.5);  // a decimal may be negative
  values.set("verse", "1 500,50");
  values.set("ancien", 2000.5);  // decimals stored before they were refused
  const auto errors = validate_record(fields, values);
  // Six errors: nom, date, montant, nb, verse and ancien, in field order.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0].key, "nom");
  EXPECT_EQ(errors[0].message, "Le champ « Nom » est obligatoire.");
  EXPECT_EQ(errors[1].message, "La date 31/02/2026 n'existe pas dans le calendrier.");
  EXPECT_EQ(errors[2].message, "Le champ « Montant » ne peut pas être négatif.");
  EXPECT_EQ(errors[3].message, "Le champ « Personnes » est obligatoire.");
  EXPECT_EQ(errors[4].message, "Le champ « Versé » n'accepte pas de décimales.");
  EXPECT_EQ(errors[5].message, "Le champ « Ancien » n'accepte pas de décimales.");

  values.set("nom", "Awa");
  // 2028 is a leap year, so this date is valid.
  values.set("date", "29/02/2028");
  values.set("montant", 0);
  values.set("nb", 3);
  values.set("verse", "1 500");  // typed text that reads as a number is fine
  values.set("ancien", 2000);
  values.set("taux", "abc");
  // Only "taux" still fails, because its text does not read as a number.
  ASSERT_EQ(validate_record(fields, values).size(), 1u);
  EXPECT_EQ(validate_record(fields, values)[0].message,
            "Le champ « Taux » doit contenir un nombre.");
  // A decimal comma is accepted for a decimal field, so the record now has no error.
  values.set("taux", "1,5");
  EXPECT_TRUE(validate_record(fields, values).empty());
}

}  // namespace
}  // namespace solvane::workspace
