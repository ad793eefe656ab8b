#include "solvane/learning/help.hpp"

#include <gtest/gtest.h>

namespace solvane::learning {
namespace {

using modules::FieldDef;

const AppIdentity kApp{"VELDOR Solvane Pro", "2.1.0"};

std::string plain(const std::vector<TextPiece>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += p.texte;
  return out;
}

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
  const auto& m = modules::module_by_id("module5");
  const auto card = help_module_card(m);
  EXPECT_EQ(card.titre, "Module : " + m.nom);
  EXPECT_EQ(card.objet, m.objet_central);
  EXPECT_EQ(card.document, m.documents.front().nom);
  EXPECT_EQ(card.bouton, "Ouvrir " + m.nom);
  ASSERT_EQ(card.etapes.size(), 4U);
  EXPECT_EQ(card.etapes[0][1], (TextPiece{"« + »", true}));
  std::string required;
  for (const auto& f : m.champs) {
    if (f.obligatoire) required += (required.empty() ? "" : ", ") + f.libelle;
  }
  EXPECT_EQ(card.etapes[1][1], (TextPiece{required, true}));
  EXPECT_EQ(plain(card.etapes[3]),
            "Utilisez Fiche vierge en tête de liste pour imprimer un relevé papier à remplir sur "
            "le terrain puis reporter sans doublon, ou CSV pour exporter / importer vos tableaux.");
}

TEST(LearningHelp, ModuleWithoutDocumentsOrRequiredFields) {
  const auto m = module_without_documents_or_required_fields();
  const auto card = help_module_card(m);
  EXPECT_EQ(card.document, "Document A4");
  EXPECT_EQ(plain(card.etapes[1]),
            "Renseignez les champs obligatoires : Lieu, Jour, Quartier, Responsable.");

  const auto guide = user_guide({m}, {}, "01/12/2026", documents::Orientation::Portrait, kApp);
  ASSERT_EQ(guide.sections.size(), 4U);
  const auto& s = guide.sections[3];
  EXPECT_EQ(s.titre, "Module : Registre d'essai (Fiche d'essai)");
  EXPECT_EQ(s.encadre, documents::Frame::None);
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
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(guide.sections[i].encadre, documents::Frame::Simple);
    EXPECT_EQ(guide.sections[i].titre.substr(0, 3), std::to_string(i + 1) + ". ");
  }
  EXPECT_EQ(guide.sections[2].titre, "3. Sauvegardes chiffrées et verrouillage par code PIN");
  const auto& m1 = modules::module_by_id("module1");
  EXPECT_EQ(guide.sections[3].paragraphes[0],
            "Document officiel associé : " + m1.documents.front().nom + ".");
}

}  // namespace
}  // namespace solvane::learning
