/*
 * Checks the module catalogue against fixed expectations: the five modules and their lookups, the
 * indexes a store would build, the values proposed for a new record, the computed remainder of
 * dues and the key figures over the bundled examples. Each test reads the shared catalogue()
 * directly, so any change to the definitions built by build_catalogue shows up here.
 */
#include "solvane/modules/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>

namespace solvane::modules {
namespace {

TEST(Catalogue, FiveModulesInOrderWithTheirTables) {
  const std::pair<const char*, const char*> expected[] = {
      {"module1", "menages_adherents_quartier"},
      {"module2", "actions_salubrite_quartier"},
      {"module3", "securite_eclairage_mediation_quartier"},
      {"module4", "solidarite_materiel_quartier"},
      {"module5", "cotisations_caisse_quartier"},
  };
  // ASSERT stops the test here, so the indexed loop below never reads past a shorter catalogue.
  ASSERT_EQ(catalogue().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const ModuleDef& m = catalogue()[i];
    EXPECT_EQ(m.id, expected[i].first);
    EXPECT_EQ(m.table, expected[i].second);
    // Both lookups must return the very element stored in the catalogue, compared by address, not
    // an equal copy.
    EXPECT_EQ(module_by_table(m.table), &m);
    EXPECT_EQ(&module_by_id(m.id), &m);
    ASSERT_EQ(m.documents.size(), 1u) << m.id;
    EXPECT_EQ(m.documents[0].format, "A4");
    EXPECT_TRUE(m.documents[0].signable);
    EXPECT_EQ(m.exemples.size(), 3u) << m.id;
    // Columns, the default sort and key figures only name the module's own fields.
    for (const auto& c : m.colonnes) EXPECT_NE(m.field(c), nullptr) << m.id << " " << c;
    EXPECT_NE(m.field(m.tri_defaut.colonne), nullptr) << m.id;
    for (const auto& k : m.indicateurs) {
      // Only sum figures name a field; other kinds of key figure are not checked against the field
      // list.
      if (k.kind == KpiDef::Kind::Sum) EXPECT_NE(m.field(k.field), nullptr) << k.libelle;
    }
    // Status and select options: the first is the default, none repeated.
    for (const auto& f : m.champs) {
      // Turning the options into a set drops repeats, so a size difference means some option
      // appears twice.
      std::set<std::string> unique(f.options.begin(), f.options.end());
      EXPECT_EQ(unique.size(), f.options.size()) << f.cle;
    }
  }
  // An unknown or empty id falls back to the first module instead of failing, while an unknown
  // table yields nullptr.
  EXPECT_EQ(module_by_id("module9").id, "module1");
  EXPECT_EQ(module_by_id("").id, "module1");
  EXPECT_EQ(module_by_table("comptes"), nullptr);
}

TEST(Catalogue, StoreIndexes) {
  const std::vector<std::string> m1 = {
      "id",           "cree_le",     "est_exemple", "est_formation",
      "num_parcelle", "chef_menage", "bloc_ruelle", "profil_resident"};
  // The expected list opens with the four bookkeeping fields and continues with the module's
  // columns in their order.
  EXPECT_EQ(store_indexes(module_by_id("module1")), m1);
  const std::vector<std::string> m5 = {"id",
                                       "cree_le",
                                       "est_exemple",
                                       "est_formation",
                                       "code_quittance",
                                       "date_versement",
                                       "parcelle_ou_tiers",
                                       "montant_attendu"};
  EXPECT_EQ(store_indexes(module_by_id("module5")), m5);

  ModuleDef odd;
  // This definition has no fields at all; the expected result keeps only the first nom, dropping
  // the empty name, the repeated cree_le, the second nom and x.
  odd.colonnes = {"cree_le", "", "nom", "nom", "x"};
  const std::vector<std::string> cleaned = {"id", "cree_le", "est_exemple", "est_formation", "nom"};
  EXPECT_EQ(store_indexes(odd), cleaned);
}

TEST(Catalogue, NewRecordValues) {
  // 13/12/2026 at an instant whose last four millisecond digits are 0042.
  const Record r2 = initial_values(module_by_id("module2"), 1781234560042, "13/12/2026");
  // The code is the module's prefix, here ENT-2026-, followed by the last four digits of the
  // millisecond count, so 1781234560042 gives 0042.
  EXPECT_EQ(r2.get("code_operation_proprete"), Value("ENT-2026-0042"));
  EXPECT_EQ(r2.get("date_salubrite"), Value("13/12/2026"));
  // Select and status fields start at their first option, per the rule stated in the first test.
  EXPECT_EQ(r2.get("type_travaux"), Value("Curage des caniveaux pluviaux"));
  EXPECT_EQ(r2.get("statut"), Value("Réalisée avec succès"));
  EXPECT_EQ(r2.get("habitant_mobilises"), Value(""));
  // The proposed code is the record's first entry, so the record keeps field order.
  EXPECT_EQ(r2.entries().front().first, "code_operation_proprete");

  const std::pair<const char*, const char*> prefixes[] = {
      {"module3", "DOS-2026-"}, {"module4", "SOL-2026-"}, {"module5", "COT-2026-"}};
  for (const auto& [id, prefix] : prefixes) {
    const ModuleDef& m = module_by_id(id);
    // For modules 3 to 5 the code field is the first field, and 1781234564821 gives the suffix
    // 4821.
    const Value& code = initial_values(m, 1781234564821, "13/12/2026").get(m.champs[0].cle);
    EXPECT_EQ(code, Value(std::string(prefix) + "4821")) << id;
  }
  // Same millisecond, same proposal.
  EXPECT_EQ(initial_values(module_by_id("module5"), 7, "01/01/2027"),
            initial_values(module_by_id("module5"), 7, "01/01/2027"));
  // Module 1 proposes no code; its parcel number starts empty.
  EXPECT_EQ(initial_values(module_by_id("module1"), 7, "01/01/2027").get("num_parcelle"),
            Value(""));
}

TEST(Catalogue, RemainderIsNeverNegative) {
  const ModuleDef& m5 = module_by_id("module5");
  struct Case {
    Value expected_amount;
    Value paid;
    Value rest;
  };
  // Text amounts accept blanks and dots between thousands, so "2.500" reads as 2500; a shortfall
  // never goes below zero, as 10000 against 12500 gives 0, and two empty amounts give 0.
  const Case cases[] = {
      {10000, 12500, 0},
      {10000, "", 10000},
      {"10 000", "2.500", 7500},
      {"", "", 0},
      {60000, 56000, 4000},
      {10000, 2500.5, 7499.5},
      // Typed text that is no whole amount leaves the remainder unknown, not wrong.
      {"10 000", "2 500,5", ""},
      {"abc", 100, ""},
  };
  for (const Case& c : cases) {
    Record r;
    r.set("montant_attendu", c.expected_amount);
    r.set("montant_verse", c.paid);
    // The remainder is computed from just these two fields of an otherwise empty record.
    EXPECT_EQ(computed_values(m5, r).get("reste_a_payer"), Value(c.rest));
  }
}

TEST(Catalogue, KeyFiguresOfTheExamples) {
  const std::vector<std::vector<double>> expected = {
      {9000, 2, 3}, {78000, 2, 3}, {210000, 1, 3}, {355000, 1, 3}, {421000, 59000, 0, 3}};
  for (std::size_t i = 0; i < 5; ++i) {
    const ModuleDef& m = catalogue()[i];
    // Module 5 has four key figures and the others three; with no records every figure is zero.
    EXPECT_EQ(kpi_values(m, m.exemples), expected[i]) << m.id;
    EXPECT_EQ(kpi_values(m, {}), std::vector<double>(m.indicateurs.size(), 0.0)) << m.id;
  }
  const ModuleDef& m5 = module_by_id("module5");
  // The examples carry their remainder as plain numbers.
  EXPECT_EQ(m5.exemples[0].get("reste_a_payer"), Value(4000));
  EXPECT_EQ(m5.exemples[1].get("reste_a_payer"), Value(55000));
  EXPECT_EQ(m5.exemples[2].get("reste_a_payer"), Value(0));
}

TEST(Catalogue, CancelledRecordsStayOutOfSums) {
  const ModuleDef& m1 = module_by_id("module1");
  std::vector<Record> records = m1.exemples;
  records[0].set("statut", "Annulée");
  // Cancelling the first example removes 2000 from the first figure and one from the second, while
  // the third stays at 3.
  EXPECT_EQ(kpi_values(m1, records), (std::vector<double>{7000, 1, 3}));
}

}  // namespace
}  // namespace solvane::modules
