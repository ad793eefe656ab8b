/*
 * Tests record_table, which turns a module's records into an A4 table document. The tests cover
 * which columns appear for each orientation, the text shown in each cell, when a totals row
 * appears, and the alignment resolved for every header and cell. examples() gives a module's
 * example records fixed ids. table() fixes the structure, the currency "FCFA", the date and the
 * title, so that each test changes only the module, orientation, records and alignment
 * preferences.
 */
#include "solvane/documents/record_table.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

using modules::module_by_id;

// Copies the catalogue's example records and numbers their ids ex-1, ex-2, … in order. Cell
// preferences keyed by cell_key("ex-2", …) therefore land on the second record.
std::vector<Record> examples(std::string_view module_id) {
  std::vector<Record> records = module_by_id(module_id).exemples;
  int n = 0;
  for (Record& r : records) r.set("id", "ex-" + std::to_string(++n));
  return records;
}

A4Document table(std::string_view module_id, Orientation o, const std::vector<Record>& records,
                 const AlignmentPreferences& prefs = {}) {
  return record_table(module_by_id(module_id), records, Structure{}, "FCFA", prefs, "20/11/2026", o,
                      "État");
}

TEST(DocumentRecordTable, ColumnsByOrientation) {
  struct Case {
    const char* module;
    Orientation o;
    std::size_t columns;
    const char* last;
  };
  // Each case gives the expected column count and last header. For module2, portrait keeps 6
  // columns and ends on an amount column, while landscape keeps 8 and ends on "Statut".
  const Case cases[] = {
      {"module2", Orientation::Landscape, 8, "Statut"},
      {"module2", Orientation::Portrait, 6, "Tricycle, Gants & Eau (FCFA)"},
      {"module5", Orientation::Landscape, 9, "Statut"},
      {"module1", Orientation::Landscape, 9, "Statut"},
  };
  for (const Case& c : cases) {
    const A4Document doc = table(c.module, c.o, examples(c.module));
    EXPECT_EQ(doc.entetes.size(), c.columns) << c.module;
    EXPECT_EQ(doc.entetes.back(), c.last) << c.module;
    // Every row must have exactly as many cells as there are headers.
    for (const auto& row : doc.lignes) EXPECT_EQ(row.size(), c.columns);
  }
  // With no records the headers are still built, index 6 included, but no row is produced.
  const A4Document m2 = table("module2", Orientation::Landscape, {});
  EXPECT_EQ(m2.entetes[6], "Nature des travaux");
  EXPECT_TRUE(m2.lignes.empty());
}

TEST(DocumentRecordTable, RowsShowDisplayValuesAndTotalsAddAmountColumns) {
  std::vector<Record> records = examples("module5");
  records[2].set("montant_verse", "abc");  // counts 0 in the total
  const A4Document doc = table("module5", Orientation::Portrait, records);
  // Cells hold display text, not raw values: amounts come out formatted with the currency, as in
  // "60 000 FCFA".
  EXPECT_EQ(doc.lignes[0],
            (std::vector<std::string>{"COT-SLV-101", "28/11/2026",
                                      "Collecte groupée Bloc B (28 parcelles sur 30)",
                                      "60 000 FCFA", "56 000 FCFA", "4 000 FCFA"}));
  ASSERT_TRUE(doc.ligne_totaux.has_value());
  // The totals row opens with "TOTAL (n)", where n is the record count. It leaves the non-amount
  // columns empty and puts the summed, formatted value in each amount column.
  EXPECT_EQ(*doc.ligne_totaux, (std::vector<std::string>{"TOTAL (3)", "", "", "480 000 FCFA",
                                                         "301 000 FCFA", "59 000 FCFA"}));
  // Several records leave reference and subtitle unset; the next test shows that a single record
  // sets the reference.
  EXPECT_FALSE(doc.reference.has_value());
  EXPECT_FALSE(doc.sous_titre.has_value());
}

TEST(DocumentRecordTable, TotalsOnlyWithRecordsAndAnAmountColumn) {
  // Even though module5 has amount columns, no records means no totals row.
  EXPECT_FALSE(table("module5", Orientation::Portrait, {}).ligne_totaux.has_value());

  modules::ModuleDef words{.id = "m", .nom = "Mots", .table = "mots", .objet_central = "Mot"};
  words.champs = {{.cle = "mot", .libelle = "Mot", .type = "texte"}};
  // "inconnu" matches no entry in champs, so it is used as its own header.
  words.colonnes = {"mot", "inconnu"};
  Record r;
  r.set("id", "1");
  r.set("mot", "bonjour");
  r.set("inconnu", 12);
  const A4Document doc = record_table(words, {r}, Structure{}, "FCFA", {}, "20/11/2026",
                                      Orientation::Portrait, "Mots");
  // The only field has type "texte", so there is no amount column to total.
  EXPECT_FALSE(doc.ligne_totaux.has_value());
  // A column that is no field shows its key and the raw value.
  EXPECT_EQ(doc.entetes, (std::vector<std::string>{"Mot", "inconnu"}));
  EXPECT_EQ(doc.lignes[0], (std::vector<std::string>{"bonjour", "12"}));
  EXPECT_EQ(doc.reference, "bonjour");  // a single record carries its reference
}

TEST(DocumentRecordTable, CarriesResolvedLayoutsOfHeadersAndCells) {
  AlignmentPreferences prefs;
  // Preferences act at three levels: a global density, a horizontal alignment for one column, and
  // an override for one cell keyed by record id and column key.
  prefs.densite_globale = Density::Compact;
  prefs.colonnes["parcelle_ou_tiers"] = {.h = HAlign::Right};
  prefs.cellules[cell_key("ex-2", "parcelle_ou_tiers")] = {.h = HAlign::Center, .v = VAlign::Top};
  const A4Document doc = table("module5", Orientation::Portrait, examples("module5"), prefs);
  EXPECT_EQ(doc.densite_tableau, Density::Compact);
  // The column preference puts index 2 (parcelle_ou_tiers) on Right, matching the amount columns
  // next to it.
  EXPECT_EQ(doc.alignements, (std::vector<HAlign>{HAlign::Center, HAlign::Right, HAlign::Right,
                                                  HAlign::Right, HAlign::Right, HAlign::Right}));
  // Resolved column setting: the override's Right, vertical Middle and padding taken from the
  // Compact global density. The cell setting replaces both h and v but keeps the same padding.
  const CellSetting column{.h = HAlign::Right, .v = VAlign::Middle, .pad = Density::Compact};
  const CellSetting own{.h = HAlign::Center, .v = VAlign::Top, .pad = Density::Compact};
  EXPECT_EQ(doc.alignements_entetes[2], column);
  EXPECT_EQ(doc.alignements_cellules[0][2], column);
  // Only row 1, record ex-2, takes the cell override; rows 0 and 2 keep the column setting.
  EXPECT_EQ(doc.alignements_cellules[1][2], own);
  EXPECT_EQ(doc.alignements_cellules[2][2], column);
}

}  // namespace
}  // namespace solvane::documents
