/*
 * Tests the help card and user guide built from module definitions. They check both against the
 * catalogue and against a hand-built module that has neither documents nor required fields. A
 * card's steps are lists of text pieces, which plain() flattens where only the wording matters.
 * The guide is expected to open with three numbered general sections in simple frames, followed by
 * one section for each module passed in.
 */
#include "solvane/learning/help.hpp"

#include <gtest/gtest.h>

namespace solvane::learning {
namespace {

using modules::FieldDef;

const AppIdentity kApp{"VELDOR Solvane Pro", "2.1.0"};

// Joins the text of each piece and drops its emphasis flag, so a whole step can be compared as one
// sentence.
std::string plain(const std::vector<TextPiece>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += p.texte;
  return out;
}

// Seven fields, none marked required, and no documents, so the card and guide must fall back on
// field order and a generic document name.
modules::ModuleDef module_without_documents_or_required_fields() {
  modules::ModuleDef m;
  m.id = "module9";
  m.nom = "Registre d'essai";
  m.objet_central = "Fiche d'essai";
  for (const char* label : {"Lieu", "Jour", "Quartier", "Responsable", "Montant", "Statut", "Note"})
    m.champs.push_back(FieldDef{.cle = label, .libelle = label});
  return m;
}

TEST(LearningHelp, ModuleTabOfTheCatalogue) {
  const auto card = help_module_card(modules::module_by_id("module5"));
  EXPECT_EQ(card.titre, "Module : Cotisations Ménages & Caisse du Quartier");
  EXPECT_EQ(card.objet, "Cotisation ou dépense");
  EXPECT_EQ(card.document,
            "Quittance officielle de cotisation et état financier de l'association de quartier A4");
  EXPECT_EQ(card.bouton, "Ouvrir Cotisations Ménages & Caisse du Quartier");
  ASSERT_EQ(card.etapes.size(), 4U);
  // Each step is a list of pieces; index 1 here is the emphasized piece, the add button's label.
  EXPECT_EQ(card.etapes[0][1], (TextPiece{"« + »", true}));
  // The required fields in field order; the computed "Reste à recouvrer" and
  // the optional observations are not among them.
  EXPECT_EQ(card.etapes[1][1],
            (TextPiece{"N° reçu / pièce, Date opération, Ménage, parcelle ou tiers, Objet du "
                       "mouvement, Mode de versement, Montant appelé / prévu, Somme "
                       "encaissée/payée, Statut",
                       true}));
  EXPECT_EQ(plain(card.etapes[3]),
            "Utilisez Fiche vierge en tête de liste pour imprimer un relevé papier à remplir sur "
            "le terrain puis reporter sans doublon, ou CSV pour exporter / importer vos tableaux.");
}

TEST(LearningHelp, ModuleWithoutDocumentsOrRequiredFields) {
  const auto m = module_without_documents_or_required_fields();
  const auto card = help_module_card(m);
  EXPECT_EQ(card.document, "Document A4");
  // With no required field, the step lists the first four fields instead and leaves out Montant,
  // Statut and Note.
  EXPECT_EQ(plain(card.etapes[1]),
            "Renseignez les champs obligatoires : Lieu, Jour, Quartier, Responsable.");

  // One module plus the three general sections gives four sections, so the module's own section is
  // at index 3.
  const auto guide = user_guide({m}, {}, "01/12/2026", documents::Orientation::Portrait, kApp);
  ASSERT_EQ(guide.sections.size(), 4U);
  const auto& s = guide.sections[3];
  EXPECT_EQ(s.titre, "Module : Registre d'essai (Fiche d'essai)");
  EXPECT_EQ(s.encadre, documents::Frame::None);
  // The guide's fallback document wording differs from the card's, and its main fields stop at six
  // of the seven.
  EXPECT_EQ(s.paragraphes,
            (std::vector<std::string>{
                "Document officiel associé : Pièce A4.",
                "Champs principaux : Lieu, Jour, Quartier, Responsable, Montant, Statut."}));
  EXPECT_EQ(s.points.size(), 3U);
}

TEST(LearningHelp, GuideOfTheCatalogue) {
  const auto guide =
      user_guide(modules::catalogue(), {}, "01/12/2026", documents::Orientation::Landscape, kApp);
  EXPECT_EQ(guide.titre, "Guide d'utilisation hors ligne — VELDOR Solvane Pro");
  EXPECT_EQ(guide.sous_titre, "Manuel pratique pas-à-pas · Version 2.1.0");
  EXPECT_EQ(guide.reference, "AIDE-SLV");
  EXPECT_FALSE(guide.signable);
  EXPECT_EQ(guide.orientation, documents::Orientation::Landscape);
  ASSERT_EQ(guide.sections.size(), 8U);
  // The three general sections are numbered 1. to 3.; module sections follow them.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(guide.sections[i].encadre, documents::Frame::Simple);
    EXPECT_EQ(guide.sections[i].titre.substr(0, 3), std::to_string(i + 1) + ". ");
  }
  EXPECT_EQ(guide.sections[2].titre, "3. Sauvegardes chiffrées et verrouillage par code PIN");
  // Index 3 is the first catalogue module's section, so its first paragraph names module1's
  // document.
  EXPECT_EQ(guide.sections[3].paragraphes[0],
            "Document officiel associé : Fiche d'adhésion de parcelle et registre officiel des "
            "résidents du quartier A4.");
}

}  // namespace
}  // namespace solvane::learning
