/*
 * Tests synthesis_report: the module rows, counts, figures and totals from the catalogue's example
 * records, how training and example records count, and the device shown on the card.
 * example_tables() builds one table per catalogue module, in catalogue order, which is the order
 * synthesis_report reads them.
 */
#include "solvane/documents/synthesis_report.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

// Every module's example records, marked as examples.
std::vector<std::vector<Record>> example_tables() {
  std::vector<std::vector<Record>> tables;
  for (const auto& m : modules::catalogue()) {
    std::vector<Record> records = m.exemples;
    // Flagged as examples, so figure_records can set them aside once a real record exists.
    for (Record& r : records) r.set("est_exemple", true);
    tables.push_back(std::move(records));
  }
  return tables;
}

TEST(DocumentSynthesisReport, RowsCountsAndTotals) {
  Structure s;
  s.nom_organisme = "Association Mfilou";
  const A4Document doc =
      synthesis_report(example_tables(), s, "FCFA", {.device_label = "SLV-0A1B2C3D"}, "20/11/2026",
                       Orientation::Portrait);
  EXPECT_EQ(doc.titre, "Rapport de synthèse — Association Mfilou");
  EXPECT_EQ(doc.sous_titre, "VELDOR Solvane Pro (v2.1.0)");
  EXPECT_EQ(doc.reference, "SYN-SLV");
  // One row per catalogue module: five here.
  ASSERT_EQ(doc.lignes.size(), 5U);
  EXPECT_EQ(doc.lignes[0],
            (std::vector<std::string>{
                "Ménages, Parcelles & Adhérents", "Ménage ou adhérent", "3",
                "Total forfait mensuel : 9 000 FCFA · Habitants (Adhérent à jour) : 2 · "
                "Total habitants : 3"}));
  EXPECT_EQ(doc.lignes[4][3],
            "Total encaissé : 421 000 FCFA · Reste à recouvrer : 59 000 FCFA · "
            "Caisse Quartier (À jour (Quittance émise)) : 0 · Total caisse quartier : 3");
  // 15 is the sum of every module's example count, all of them counted.
  EXPECT_EQ(*doc.ligne_totaux, (std::vector<std::string>{"TOTAL GÉNÉRAL", "", "15", ""}));
  EXPECT_EQ(doc.alignements,
            (std::vector<HAlign>{HAlign::Left, HAlign::Left, HAlign::Right, HAlign::Left}));
  EXPECT_EQ(
      doc.paires_fiche,
      (std::vector<CardPair>{{.libelle = "Entreprise / Structure", .valeur = "Association Mfilou"},
                             {.libelle = "Appareil", .valeur = "SLV-0A1B2C3D"},
                             {.libelle = "Total enregistrements", .valeur = "15 dossier(s)"}}));
}

TEST(DocumentSynthesisReport, TrainingNeverCountsAndExamplesStopCountingForFigures) {
  auto tables = example_tables();
  Record real;
  real.set("cotisation_mensuelle", 7000);
  real.set("statut", "Retard cotisation");
  // Identical to the real record apart from the training flag, so any difference in the output
  // comes from that flag.
  Record training = real;
  training.set("est_formation", true);
  tables[0].push_back(real);
  tables[0].push_back(training);
  // Only module 0's table remains; modules 1 to 4 read as empty and show "0".
  tables.resize(1);  // the other modules hold nothing

  const A4Document doc =
      synthesis_report(tables, Structure{}, "CDF", {}, "20/11/2026", Orientation::Portrait);
  // Three examples plus the real record; the training copy is left out.
  EXPECT_EQ(doc.lignes[0][2], "4");
  // The figures now come from the real record only: 7 000 CDF, 0 up to date because its status is
  // "Retard cotisation", and 1 inhabitant.
  EXPECT_EQ(doc.lignes[0][3],
            "Total forfait mensuel : 7 000 CDF · Habitants (Adhérent à jour) : 0 · "
            "Total habitants : 1");
  EXPECT_EQ(doc.lignes[1][2], "0");
  // Neither secondary nor labelled, so the device is "Local".
  EXPECT_EQ(doc.paires_fiche[1].valeur, "Local");
}

TEST(DocumentSynthesisReport, DeviceBoxAndModuleWithoutFigures) {
  const A4Document doc =
      synthesis_report({}, Structure{}, "FCFA", {.secondary = true, .device_label = "SLV-0A1B2C3D"},
                       "20/11/2026", Orientation::Landscape);
  // Secondary wins over the given label.
  EXPECT_EQ(doc.paires_fiche[1].valeur, "Équipe Wi-Fi");
  EXPECT_EQ(doc.orientation, Orientation::Landscape);
  modules::ModuleDef bare{.id = "m", .nom = "Nu"};
  EXPECT_EQ(kpi_text(bare, {}, "FCFA"), "—");
}

}  // namespace
}  // namespace solvane::documents
