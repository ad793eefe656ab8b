/*
 * Checks how preview_pages cuts tables built by record_table from module 5 records. It also checks
 * the one-sheet cases and the subtitle fallback.
 */
#include "solvane/documents/preview.hpp"

#include <gtest/gtest.h>

#include "solvane/documents/record_table.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

// The module 5 list of `n` selected records.
A4Document selection(std::size_t n, Orientation o) {
  // Cycles through the module's example records and gives each a distinct id, so any count can be
  // produced.
  const auto& m = modules::module_by_id("module5");
  std::vector<Record> records;
  for (std::size_t i = 0; i < n; ++i) {
    Record r = m.exemples[i % m.exemples.size()];
    r.set("id", "r" + std::to_string(i));
    records.push_back(std::move(r));
  }
  return record_table(m, records, Structure{}, "FCFA", {}, "20/11/2026", o, "Sélection");
}

// Holds only the fields under test for each sheet: the row range and whether the sheet shows
// totals.
struct Cut {
  std::size_t first;
  std::size_t end;
  bool totals;
};

std::vector<Cut> cuts(const std::vector<PreviewPage>& pages) {
  std::vector<Cut> out;
  for (const auto& p : pages) out.push_back({p.first_row, p.end_row, p.totals});
  return out;
}

// EXPECT_EQ on vectors of Cut needs this operator.
bool operator==(const Cut& a, const Cut& b) {
  return a.first == b.first && a.end == b.end && a.totals == b.totals;
}

TEST(DocumentPreview, TablesAreCutIntoSheetsWithTotalsOnTheLast) {
  struct Case {
    std::size_t records;
    Orientation o;
    std::vector<Cut> expected;
  };
  // 40 rows at 18 per page give 0–18, 18–36 and 36–40. At 12 per page they give four sheets.
  // Exactly 18 rows fill one sheet that carries the totals. Zero records give one empty sheet
  // without totals, because record_table adds no totals row for an empty list.
  const Case cases[] = {
      {40, Orientation::Portrait, {{0, 18, false}, {18, 36, false}, {36, 40, true}}},
      {40,
       Orientation::Landscape,
       {{0, 12, false}, {12, 24, false}, {24, 36, false}, {36, 40, true}}},
      {18, Orientation::Portrait, {{0, 18, true}}},
      {0, Orientation::Portrait, {{0, 0, false}}},
  };
  for (const Case& c : cases) {
    const auto pages = preview_pages(selection(c.records, c.o), c.o);
    EXPECT_EQ(cuts(pages), c.expected) << c.records;
    EXPECT_TRUE(pages.back().last);
  }
  const auto pages = preview_pages(selection(40, Orientation::Portrait), Orientation::Portrait);
  EXPECT_EQ(pages[0].footer, "A4 Portrait · Page 1 sur 3");
  EXPECT_EQ(pages[2].footer, "A4 Portrait · Page 3 sur 3");
  EXPECT_FALSE(pages[1].last);
}

TEST(DocumentPreview, CardsSectionsAndCertificatesAreOneSheet) {
  A4Document with_pairs = selection(30, Orientation::Portrait);
  with_pairs.paires_fiche.push_back({.libelle = "Appareil", .valeur = "Local"});
  A4Document with_sections;
  with_sections.sections.push_back({.titre = "Objet"});
  const A4Document table = selection(30, Orientation::Portrait);

  // Card pairs force one sheet holding all 30 rows, with totals, even though the document also has
  // a table.
  EXPECT_EQ(cuts(preview_pages(with_pairs, Orientation::Portrait)),
            (std::vector<Cut>{{0, 30, true}}));
  EXPECT_EQ(preview_pages(with_sections, Orientation::Landscape).size(), 1U);
  EXPECT_EQ(preview_pages(table, Orientation::Portrait, true).size(), 1U);
  // The preview orientation, not the one the table was built with, sets rows per sheet: 30 rows at
  // 12 per page give 3 sheets.
  EXPECT_EQ(preview_pages(table, Orientation::Landscape).front().footer,
            "A4 Paysage · Page 1 sur 3");
}

TEST(DocumentPreview, SubtitleFallsBackToTheFormat) {
  A4Document doc = selection(1, Orientation::Landscape);
  // Module 5 in landscape fills all 9 columns the geometry allows.
  EXPECT_EQ(preview_subtitle(doc, Orientation::Landscape),
            "Format Paysage (A4 horizontal) (297 × 210 mm) · 9 colonnes");
  doc.entetes.clear();
  EXPECT_EQ(preview_subtitle(doc, Orientation::Portrait),
            "Format Portrait (A4 vertical) (210 × 297 mm)");
  doc.sous_titre = "Serveur Wi-Fi local arrêté";
  EXPECT_EQ(preview_subtitle(doc, Orientation::Portrait), "Serveur Wi-Fi local arrêté");
}

}  // namespace
}  // namespace solvane::documents
