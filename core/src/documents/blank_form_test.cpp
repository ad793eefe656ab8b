/*
 * Checks the row and column counts of blank forms in both orientations, the contents of each row,
 * the exact headers and the fixed document texts.
 */
#include "solvane/documents/blank_form.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

TEST(DocumentBlankForm, RowsAndColumnsByOrientation) {
  struct Case {
    const char* module;
    Orientation o;
    std::size_t rows;
    std::size_t columns;
  };
  // Column counts are the included fields plus three fixed columns: "Repère", "Reporté" and "Réf.
  // app". So 11 columns means 8 field columns.
  const Case cases[] = {
      {"module1", Orientation::Portrait, 12, 8},
      {"module1", Orientation::Landscape, 10, 11},
      {"module5", Orientation::Landscape, 10, 11},  // 9 fields once the computed one is left out
  };
  for (const Case& c : cases) {
    const A4Document doc =
        blank_form(modules::module_by_id(c.module), Structure{}, c.o, "20/11/2026");
    EXPECT_EQ(doc.lignes.size(), c.rows) << c.module;
    EXPECT_EQ(doc.entetes.size(), c.columns) << c.module;
    // Every row must be as wide as the header row, numbered from 1 and ending with the checkbox
    // and an empty reference cell.
    for (std::size_t i = 0; i < doc.lignes.size(); ++i) {
      const auto& row = doc.lignes[i];
      ASSERT_EQ(row.size(), c.columns);
      EXPECT_EQ(row.front(), std::to_string(i + 1));
      // The checkbox cell always sits in the second-to-last column, just before the empty
      // app-reference cell.
      EXPECT_EQ(row[c.columns - 2], "[ ]");
      EXPECT_EQ(row.back(), "");
    }
  }
}

TEST(DocumentBlankForm, HeadersAndTexts) {
  const A4Document doc = blank_form(modules::module_by_id("module5"), Structure{},
                                    Orientation::Landscape, "20/11/2026");
  // Field labels follow the module's field order, between the leading "Repère" and the two
  // trailing columns.
  EXPECT_EQ(doc.entetes,
            (std::vector<std::string>{"Repère", "N° reçu / pièce", "Date opération",
                                      "Ménage, parcelle ou tiers", "Objet du mouvement",
                                      "Mode de versement", "Montant appelé / prévu",
                                      "Somme encaissée/payée", "Statut", "Reporté", "Réf. app"}));
  EXPECT_EQ(doc.titre, "Fiche de saisie vierge — Cotisations Ménages & Caisse du Quartier");
  EXPECT_EQ(doc.sous_titre,
            "Registre papier de terrain à reporter sans doublon dans l'application");
  EXPECT_EQ(doc.date_document, "20/11/2026");
  // Blank forms are never signable, so their frame carries no signature block.
  EXPECT_FALSE(doc.signable);
  EXPECT_EQ(doc.orientation, Orientation::Landscape);
}

}  // namespace
}  // namespace solvane::documents
