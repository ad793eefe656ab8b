/*
 * Tests the layout in two ways. Whole-module checks run against the module catalogue, and
 * table-driven cases cover each stage (width profiles, row packing, percentage rounding and phone
 * widths), each compared with explicit expected values.
 */
#include "solvane/workspace/form_layout.hpp"

#include <gtest/gtest.h>

#include <map>

namespace solvane::workspace {
namespace {

using modules::FieldDef;
using modules::module_by_id;
using Rows = std::vector<std::vector<std::size_t>>;

// Checks module1 field by field: key order, row, percentage and phone width.
TEST(FormLayout, Module1OnWideWindowsAndPhones) {
  // Row 1 is cut at four fields, leaving statut alone. Because row 1 is at the four-field limit,
  // its last field, cotisation_mensuelle, moves down beside statut, and the remaining weights 30,
  // 20, 10 scale to 50, 33, 17.
  const struct {
    const char* key;
    int row;
    int percent;
    PhoneWidth phone;
  } expected[] = {
      {"num_parcelle", 0, 20, PhoneWidth::Half},
      {"date_inscription", 0, 20, PhoneWidth::Half},
      {"chef_menage", 0, 30, PhoneWidth::Full},
      {"bloc_ruelle", 0, 30, PhoneWidth::Full},
      {"profil_resident", 1, 50, PhoneWidth::Full},
      {"telephone_contact", 1, 33, PhoneWidth::Full},
      {"nb_occupants", 1, 17, PhoneWidth::Full},
      {"cotisation_mensuelle", 2, 50, PhoneWidth::Full},
      {"statut", 2, 50, PhoneWidth::Full},
      {"observations", 3, 100, PhoneWidth::Full},
  };
  // "FCFA" is passed as the currency to the label optimiser, which supplies the phone fits.
  const auto layout = form_layout(module_by_id("module1").champs, "FCFA");
  ASSERT_EQ(layout.size(), std::size(expected));
  for (std::size_t i = 0; i < layout.size(); ++i) {
    EXPECT_EQ(layout[i].key, expected[i].key);
    EXPECT_EQ(layout[i].row, expected[i].row) << expected[i].key;
    EXPECT_EQ(layout[i].percent, expected[i].percent) << expected[i].key;
    EXPECT_EQ(layout[i].phone, expected[i].phone) << expected[i].key;
  }
  // observations is the full-width field, alone on row 3 at 100.
  EXPECT_EQ(layout[9].profile, WidthProfile::FullWidth);
}

// Runs over the whole catalogue: each row's percentages must add up to 100, and each textarea must
// be alone on its row and full width on phones.
TEST(FormLayout, EveryModuleGivesEachRowAHundredAndTextAreasARowOfTheirOwn) {
  for (const auto& m : modules::catalogue()) {
    const auto layout = form_layout(m.champs, "FCFA");
    std::map<int, int> totals;
    std::map<int, int> fields_per_row;
    for (const auto& f : layout) {
      totals[f.row] += f.percent;
      ++fields_per_row[f.row];
    }
    for (const auto& [row, total] : totals) EXPECT_EQ(total, 100) << m.id << " row " << row;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      if (m.champs[i].type != "textarea") continue;
      EXPECT_EQ(fields_per_row[layout[i].row], 1) << m.id;
      EXPECT_EQ(layout[i].phone, PhoneWidth::Full) << m.id;
    }
  }
}

// Each expected value is the profile of the first rule in width_profile that matches.
TEST(WidthProfile, FirstMatchingRule) {
  struct Case {
    FieldDef field;
    WidthProfile expected;
  };
  // Longer than 24 characters, so a select offering it is Generous.
  const std::vector<std::string> long_option = {"Une option décidément longue à lire"};
  // Cases follow rule order. "nb_" alone is not a count key and falls through to Generous, and
  // "codex" fails is_reference_key but is still Moderate through the "code" key part.
  const Case cases[] = {
      {{.cle = "notes", .libelle = "Notes", .type = "textarea"}, WidthProfile::FullWidth},
      {{.cle = "commentaires_chef", .libelle = "Avis", .type = "texte"}, WidthProfile::FullWidth},
      {{.cle = "age", .libelle = "Âge", .type = "texte"}, WidthProfile::Compact},
      {{.cle = "nb_places_libres", .libelle = "Places", .type = "texte"}, WidthProfile::Compact},
      {{.cle = "nb_", .libelle = "Rien", .type = "texte"}, WidthProfile::Generous},
      {{.cle = "x", .libelle = "Age du capitaine", .type = "texte"}, WidthProfile::Compact},
      {{.cle = "x", .libelle = "Âge du capitaine", .type = "texte"}, WidthProfile::Generous},
      {{.cle = "habitant_mobilises", .libelle = "Voisins", .type = "entier"},
       WidthProfile::Compact},
      {{.cle = "surface_m2", .libelle = "Surface", .type = "entier"}, WidthProfile::Moderate},
      {{.cle = "cotisation", .libelle = "Forfait", .type = "montant"}, WidthProfile::Moderate},
      {{.cle = "actif", .libelle = "Actif", .type = "booleen"}, WidthProfile::Moderate},
      {{.cle = "code", .libelle = "Code", .type = "texte"}, WidthProfile::Moderate},
      {{.cle = "ref_dossier", .libelle = "Dossier", .type = "texte"}, WidthProfile::Moderate},
      {{.cle = "codex", .libelle = "Livre", .type = "texte"},
       WidthProfile::Moderate},  // "code" inside
      {{.cle = "nature", .libelle = "Nature", .type = "select", .options = long_option},
       WidthProfile::Generous},
      {{.cle = "poste_garde", .libelle = "Poste", .type = "select", .options = {"A"}},
       WidthProfile::Generous},
      {{.cle = "mode_collecte", .libelle = "Mode", .type = "select", .options = {"Espèces"}},
       WidthProfile::Moderate},
      {{.cle = "intitule_chantier", .libelle = "Action", .type = "texte"}, WidthProfile::Extended},
      {{.cle = "x", .libelle = "Nom  complet", .type = "texte"}, WidthProfile::Extended},
      {{.cle = "bloc_ruelle", .libelle = "Bloc", .type = "texte"}, WidthProfile::Generous},
      {{.cle = "x", .libelle = "Adresse postale", .type = "texte"}, WidthProfile::Generous},
      {{.cle = "zone_concernee", .libelle = "Ruelle", .type = "texte"}, WidthProfile::Moderate},
      {{.cle = "x", .libelle = "Téléphone", .type = "texte"}, WidthProfile::Moderate},
      {{.cle = "x", .libelle = "Personne", .type = "texte", .court = true}, WidthProfile::Moderate},
      {{.cle = "x", .libelle = "Personne", .type = "texte"}, WidthProfile::Generous},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(width_profile(c.field), c.expected) << c.field.cle << " / " << c.field.libelle;
  }
}

// The first pass is greedy and the second regroups lone small fields; the case comments give the
// reason for each result.
TEST(PackRows, TwoPasses) {
  // For {40,100,10}, the 10 stays alone because the row before it is full width. For
  // {40,40,30,100,20}, the lone 20 stays for the same reason after the earlier move up.
  const std::pair<std::vector<int>, Rows> cases[] = {
      {{}, {}},
      {{10}, {{0}}},
      {{20, 100, 20}, {{0}, {1}, {2}}},             // nothing joins a full-width row
      {{40, 40, 30}, {{0, 1, 2}}},                  // moves up: 110 is within 115
      {{40, 40, 40}, {{0, 1}, {2}}},                // too heavy to move
      {{20, 20, 20, 20, 20}, {{0, 1, 2}, {3, 4}}},  // four already: the last moves down
      {{30, 30, 30, 30}, {{0, 1}, {2, 3}}},         // 120 is over 115: the last moves down
      {{40, 100, 10}, {{0}, {1}, {2}}},
      {{40, 40, 30, 100, 20}, {{0, 1, 2}, {3}, {4}}},  // the pass goes on after a move up
  };
  for (const auto& [weights, expected] : cases) {
    EXPECT_EQ(pack_rows(weights), expected) << ::testing::PrintToString(weights);
  }
}

// Rounding to whole percentages: truncate, apply the floor of 10, then hand out or take back
// points.
TEST(RowPercentages, Rounding) {
  // For {10,10,40} over a total of 60, the shares are 16, 16, 66, all with a remainder of 40. The
  // two missing points go to the heavier 66 and then the earlier 16, giving 17, 16, 67.
  const std::pair<std::vector<int>, std::vector<int>> cases[] = {
      {{30}, {100}},
      {{20, 20, 30, 30}, {20, 20, 30, 30}},
      {{30, 20, 10}, {50, 33, 17}},  // the largest fraction gets the missing point
      {{20, 20}, {50, 50}},
      {{20, 20, 20}, {34, 33, 33}},  // equal fractions and weights: the earlier one
      {{10, 10, 40}, {17, 16, 67}},  // equal fractions: the larger weight first
      {{40, 40, 30}, {37, 36, 27}},
      {{10, 40, 40, 20}, {10, 36, 36, 18}},   // never below 10
      {{10, 10, 10, 100}, {10, 10, 10, 72}},  // at most four rounds of taking back
  };
  for (const auto& [weights, expected] : cases) {
    EXPECT_EQ(row_percentages(weights), expected) << ::testing::PrintToString(weights);
  }
}

TEST(PhoneWidths, PairsTriosAndLeftovers) {
  const auto f = [](const char* key, const char* type) {
    return FieldDef{.cle = key, .libelle = key, .type = type};
  };
  // PhoneFit is {half, third}; here every third-fitting field also fits a half.
  constexpr PhoneFit kNone{false, false};
  constexpr PhoneFit kHalf{true, false};
  constexpr PhoneFit kThird{true, true};
  constexpr auto F = PhoneWidth::Full;
  constexpr auto H = PhoneWidth::Half;
  constexpr auto T = PhoneWidth::Third;
  struct Case {
    std::vector<FieldDef> fields;
    std::vector<PhoneFit> fits;
    std::vector<PhoneWidth> expected;
  };
  // In the third case, m1 to m3 share type "montant" and so form a trio, while d, left with no
  // partner, stays Full.
  const Case cases[] = {
      {{f("a", "date"), f("b", "date"), f("c", "date")}, {kHalf, kHalf, kHalf}, {H, H, F}},
      {{f("a", "date"), f("n", "textarea"), f("b", "date")}, {kHalf, kNone, kHalf}, {F, F, F}},
      {{f("m1", "montant"), f("m2", "montant"), f("m3", "montant"), f("d", "date")},
       {kThird, kThird, kThird, kHalf},
       {T, T, T, F}},
      {{f("part_a", "montant"), f("part_b", "entier"), f("part_c", "decimal")},
       {kThird, kThird, kThird},
       {T, T, T}},
      {{f("a_pct", "montant"), f("b_pourcent", "entier"), f("c", "decimal")},
       {kThird, kThird, kThird},
       {H, H, F}},  // unrelated trio: pairs instead
      {{f("x_cat_a", "montant"), f("y", "entier"), f("z", "decimal")},
       {kThird, kThird, kThird},
       {T, T, T}},
      {{f("d", "date"), f("m1", "montant"), f("m2", "montant"), f("m3", "montant")},
       {kHalf, kThird, kThird, kThird},
       {H, H, H, H}},  // a trio starts only when nothing waits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(phone_widths(c.fields, c.fits), c.expected) << c.fields[0].cle;
  }
}

}  // namespace
}  // namespace solvane::workspace
