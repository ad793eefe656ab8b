/*
 * Builds a blank paper form for a module as an unsigned A4 document, with one column per field
 * typed by hand and a fixed number of numbered empty rows. Headers are a "Repère" column, up to
 * the orientation's field limit of non-computed field labels, then a checkbox column and an
 * app-reference column.
 */
#include "solvane/documents/blank_form.hpp"

#include <string>

namespace solvane::documents {
namespace {

constexpr std::size_t kRowsPortrait = 12;
constexpr std::size_t kRowsLandscape = 10;

}  // namespace

A4Document blank_form(const modules::ModuleDef& module, const Structure& structure,
                      Orientation orientation, std::string_view today) {
  A4Document doc;
  doc.titre = "Fiche de saisie vierge — " + module.nom;
  doc.sous_titre = "Registre papier de terrain à reporter sans doublon dans l'application";
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = false;
  doc.orientation = orientation;

  // Computed fields are never written by hand.
  const std::size_t limit = geometry(orientation).max_blank_fields;
  std::size_t fields = 0;
  doc.entetes.emplace_back("Repère");
  for (const auto& f : module.champs) {
    // The limit is checked before the type, so only included fields count towards it; a limit of
    // zero leaves only the three fixed columns.
    if (fields == limit) break;
    if (f.type == "calcule") continue;
    doc.entetes.push_back(f.libelle);
    ++fields;
  }
  doc.entetes.emplace_back("Reporté");
  doc.entetes.emplace_back("Réf. app");

  const std::size_t rows = orientation == Orientation::Portrait ? kRowsPortrait : kRowsLandscape;
  for (std::size_t n = 1; n <= rows; ++n) {
    std::vector<std::string> row;
    row.push_back(std::to_string(n));
    // Pads the row with empty cells so it lines up with the headers. With 5 fields, a row is "1",
    // five empty cells, "[ ]" and "".
    row.resize(1 + fields);
    row.emplace_back("[ ]");
    row.emplace_back();
    doc.lignes.push_back(std::move(row));
  }
  return doc;
}

}  // namespace solvane::documents
