/*
 * Tests reminders_document on module5's example records passed through dues_reminders. It checks
 * the header, rows, totals and amount in words, the nothing-owed and set-aside cases, and
 * reminder_sender and the file name. mfilou() supplies a structure with every signer field filled.
 */
#include "solvane/documents/reminders_document.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

Structure mfilou() {
  Structure s;
  s.nom_organisme = "Association Mfilou";
  s.signataire_fonction = "Le Trésorier";
  s.signataire_titre = "M.";
  s.signataire_nom = "Jean Nzaba";
  return s;
}

// The sender comes from the same structure that the document is later built with.
modules::DuesReminders of_examples(const Structure& s) {
  return modules::dues_reminders(modules::module_by_id("module5").exemples, {},
                                 reminder_sender(s), "FCFA");
}

TEST(DocumentReminders, OneRowPerLineWithTotals) {
  const Structure s = mfilou();
  const A4Document doc =
      reminders_document(of_examples(s), s, "FCFA", "01/12/2026", Orientation::Portrait);
  EXPECT_EQ(doc.titre, "État des relances — Association Mfilou");
  EXPECT_EQ(doc.reference, "REL-SLV");
  EXPECT_EQ(doc.date_document, "01/12/2026");
  EXPECT_EQ(doc.entetes, (std::vector<std::string>{"Ménage, parcelle ou tiers", "Dossiers",
                                                   "Plus ancienne date", "Mois concernés",
                                                   "Reste à recouvrer"}));
  // Two debtors with one dossier each. Their 55 000 and 4 000 add up to the 59 000 total checked
  // below in figures and in words.
  EXPECT_EQ(doc.lignes,
            (std::vector<std::vector<std::string>>{
                {"Souscription Fête de fin d'année des familles", "1", "29/11/2026",
                 "novembre 2026", "55 000 FCFA"},
                {"Collecte groupée Bloc B (28 parcelles sur 30)", "1", "28/11/2026",
                 "novembre 2026", "4 000 FCFA"}}));
  EXPECT_EQ(*doc.ligne_totaux,
            (std::vector<std::string>{"TOTAL GÉNÉRAL", "2", "", "", "59 000 FCFA"}));
  EXPECT_EQ(doc.mention_somme_en_lettres, "Cinquante-neuf mille francs CFA");
  EXPECT_EQ(doc.paires_fiche[1].valeur, "2");
  // Card entry 3 is the amount to recover and is flagged as an amount.
  EXPECT_EQ(doc.paires_fiche[3].valeur, "59 000 FCFA");
  EXPECT_TRUE(doc.paires_fiche[3].est_montant);
  // Something owed and nothing set aside means no section at all.
  EXPECT_TRUE(doc.sections.empty());
}

TEST(DocumentReminders, NothingOwedAndSetAsideRecordsAreWritten) {
  const struct {
    const char* name;
    modules::DuesReminders reminders;
    std::size_t rows;
    std::vector<std::string> section_titles;
  } cases[] = {
      {"nothing owed", {}, 0, {"Relances"}},
      {"a record set aside",
       {.ecartes = {{.reference = "COT-2026-0001", .raison = "illisible"}}},
       0,
       {"Relances", "Dossiers non pris en compte (montant à corriger)"}},
  };
  // Neither case has lines, so both get the "Relances" paragraph first; the second case adds the
  // set-aside list after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const A4Document doc =
        reminders_document(c.reminders, mfilou(), "FCFA", "01/12/2026", Orientation::Landscape);
    EXPECT_EQ(doc.lignes.size(), c.rows);
    // No lines means no table, so the headers stay empty too.
    EXPECT_TRUE(doc.entetes.empty());
    EXPECT_FALSE(doc.ligne_totaux.has_value());
    EXPECT_FALSE(doc.mention_somme_en_lettres.has_value());
    ASSERT_EQ(doc.sections.size(), c.section_titles.size());
    for (std::size_t i = 0; i < c.section_titles.size(); ++i) {
      EXPECT_EQ(doc.sections[i].titre, c.section_titles[i]);
    }
    EXPECT_EQ(doc.sections[0].paragraphes,
              std::vector<std::string>{"Aucun impayé à relancer : tous les dossiers sont à jour."});
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
  }
}

TEST(DocumentReminders, SenderAndFileName) {
  const modules::ReminderSender sender = reminder_sender(mfilou());
  EXPECT_EQ(sender.organisation, "Association Mfilou");
  EXPECT_EQ(sender.fonction, "Le Trésorier");
  EXPECT_EQ(sender.signataire, "M. Jean Nzaba");
  // With an empty title, trimming leaves the name alone, with no leading space.
  Structure unnamed;
  unnamed.signataire_nom = "Nzaba";
  EXPECT_EQ(reminder_sender(unnamed).signataire, "Nzaba");
  EXPECT_EQ(reminders_file_name(Orientation::Portrait), "Relances-slv-portrait.pdf");
}

}  // namespace
}  // namespace solvane::documents
