/*
 * Checks the default alignment rules case by case, the order in which cell, column and table
 * settings override each other, and how editor choices build up the stored preferences.
 */
#include "solvane/documents/alignment.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

TEST(DocumentAlignment, DefaultAlignmentByKeyAndType) {
  struct Case {
    const char* key;
    const char* type;
    HAlign h;
  };
  // Each case is a key, a type and the expected horizontal alignment, covering every branch of
  // default_alignment, including an empty key and type.
  const Case cases[] = {
      {"cotisation_mensuelle", "montant", HAlign::Right},
      {"nb_occupants", "entier", HAlign::Right},
      {"reste_a_payer", "calcule", HAlign::Right},
      {"ecart_caisse", "calcule", HAlign::Right},
      {"ecart_caisse", "texte", HAlign::Left},  // "ecart" makes only a computed field a figure
      {"frais_dossier", "texte", HAlign::Right},
      {"date_versement", "date", HAlign::Right},  // "versement" is a figure word, checked first
      {"date_salubrite", "date", HAlign::Center},
      {"statut", "statut", HAlign::Center},
      {"num_parcelle", "texte", HAlign::Center},
      {"code_quittance", "texte", HAlign::Center},
      {"id", "texte", HAlign::Center},
      {"identite", "texte", HAlign::Left},  // "id" only as a word
      {"etat_materiel", "select", HAlign::Center},
      {"chef_menage", "texte", HAlign::Left},
      {"", "", HAlign::Left},
  };
  for (const Case& c : cases) EXPECT_EQ(default_alignment(c.key, c.type), c.h) << c.key;
}

TEST(DocumentAlignment, CellSettingWinsOverColumnOverDefault) {
  AlignmentPreferences prefs;
  prefs.densite_globale = Density::Compact;
  prefs.colonnes["chef_menage"] = {.h = HAlign::Right, .pad = Density::Confort};
  prefs.cellules[cell_key("r1", "chef_menage")] = {.h = HAlign::Center};
  prefs.cellules[cell_key(kHeaderRowId, "chef_menage")] = {.v = VAlign::Bottom};

  struct Case {
    const char* row;
    const char* key;
    CellLayout expected;
  };
  // Row r1 takes Center from its cell but Confort from the column, since the cell sets no padding.
  // The header row keeps the column's Right and adds its own Bottom. num_parcelle has no settings,
  // so it keeps its default Center and the table's Compact.
  const Case cases[] = {
      {"r1", "chef_menage", {HAlign::Center, VAlign::Middle, Density::Confort}},
      {"r2", "chef_menage", {HAlign::Right, VAlign::Middle, Density::Confort}},
      {"__header__", "chef_menage", {HAlign::Right, VAlign::Bottom, Density::Confort}},
      {"r1", "num_parcelle", {HAlign::Center, VAlign::Middle, Density::Compact}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_layout(prefs, c.row, c.key, "texte"), c.expected) << c.row << c.key;
  }
}

TEST(DocumentAlignment, EditorColumnChoiceThenCellChoice) {
  const AlignmentTarget header{std::string(kHeaderRowId), "chef_menage"};
  const AlignmentTarget cell{"r2", "chef_menage"};
  // For a column choice only the target's field key is used, so the choice made from the header
  // applies to every row of that column.
  auto prefs = apply_choice({}, header, AlignmentScope::Colonne, {.h = HAlign::Right});
  for (const char* row : {"r1", "r2", "r3"}) {
    EXPECT_EQ(resolve_layout(prefs, row, "chef_menage", "texte").h, HAlign::Right) << row;
  }
  prefs = apply_choice(prefs, cell, AlignmentScope::Cellule, {.h = HAlign::Left});
  EXPECT_EQ(resolve_layout(prefs, "r2", "chef_menage", "texte").h, HAlign::Left);
  EXPECT_EQ(resolve_layout(prefs, "r3", "chef_menage", "texte").h, HAlign::Right);
  // One column entry plus one cell entry makes 2. The density is still Normal and adds nothing.
  EXPECT_EQ(settings_count(prefs), 2U);

  // A second choice on the same column keeps the first.
  prefs = apply_choice(prefs, header, AlignmentScope::Colonne, {.v = VAlign::Top});
  // Merging keeps the earlier Right while adding Top.
  EXPECT_EQ(prefs.colonnes.at("chef_menage"), (CellSetting{.h = HAlign::Right, .v = VAlign::Top}));
}

TEST(DocumentAlignment, WithoutTargetOnlyMarginsApplyToTheWholeTable) {
  // Without a target only padding matters, so an alignment-only choice leaves the preferences
  // unchanged.
  auto prefs = apply_choice({}, std::nullopt, AlignmentScope::Cellule, {.h = HAlign::Right});
  EXPECT_EQ(prefs, AlignmentPreferences{});
  prefs = apply_choice(prefs, std::nullopt, AlignmentScope::Colonne, {.pad = Density::Confort});
  EXPECT_EQ(prefs.densite_globale, Density::Confort);
  EXPECT_EQ(settings_count(prefs), 1U);
  EXPECT_EQ(settings_count(AlignmentPreferences{}), 0U);  // what "Réinitialiser" stores
}

}  // namespace
}  // namespace solvane::documents
