// Reading typed numbers and showing them: amounts, words and display forms.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "solvane/modules/amounts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solvane;
  using namespace solvane::modules;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Unreadable text gives nullopt, and 0 is used instead, so both formatting calls always receive
  // a number.
  const std::optional<double> n = read_number(text);
  const double v = n.value_or(0);
  const std::string amount = format_amount(v);
  // Whatever the number, 0 or huge, the amount text must be non-empty and end with the currency.
  if (amount.empty() || !amount.ends_with(" FCFA")) std::abort();
  if (amount_in_words(v).empty()) std::abort();

  // Static, built once; covers amount, integer, decimal and text types under several keys and
  // labels.
  static const FieldDef kFields[] = {
      {.cle = "montant_verse", .libelle = "Somme", .type = "montant"},
      {.cle = "nb_occupants", .libelle = "Personnes", .type = "entier"},
      {.cle = "poids", .libelle = "Poids", .type = "decimal"},
      {.cle = "distance", .libelle = "Distance (km)", .type = "entier"},
      {.cle = "part_pct", .libelle = "Part", .type = "decimal"},
      {.cle = "chef_menage", .libelle = "Chef", .type = "texte"},
  };
  for (const FieldDef& f : kFields) {
    // The raw text, and the read number when there is one, must both display as something
    // non-empty.
    if (display_value(f, Value(text)).empty()) std::abort();
    if (n && display_value(f, Value(*n)).empty()) std::abort();
  }
  return 0;
}
