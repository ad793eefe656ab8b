/*
 * Tests the rules that turn module definitions and records into list displays: short headers and
 * status labels, badge colours and their hex codes, record labels, the choice of phone columns,
 * and the assembled list view and summary. Most tests run a table of cases through one function
 * and stream the input into the assertion, so a failure names the case. Fixtures come from
 * `module_by_id("module1")` or from `status_module`, which builds five fields `a`, `b`, `s`, `c`,
 * `n` typed texte, date, statut, entier and montant. The summary test checks that passing distinct
 * records with counts gives the same output as passing every record repeated.
 */
#include "solvane/workspace/list_rules.hpp"

#include <gtest/gtest.h>

namespace solvane::workspace {
namespace {

using modules::FieldDef;
using modules::module_by_id;

// Builds a `FieldDef` with only key, label and type set, moving the strings in; every other member
// keeps its default.
FieldDef field(std::string cle, std::string libelle, std::string type) {
  return FieldDef{.cle = std::move(cle), .libelle = std::move(libelle), .type = std::move(type)};
}

// Each row pairs a field label and type with the expected header. The last rows show that a label
// no rule shortens comes back unchanged, spacing included, and that an empty label gives "".
TEST(ShortHeader, FirstMatchingRuleOnTheLabel) {
  const struct {
    const char* libelle;
    const char* type;
    const char* expected;
  } cases[] = {
      {"Etat du dossier", "statut", "Statut"},  // the type decides
      {"Statut de paiement", "texte", "Statut"},
      {"Immatriculation", "texte", "Véhicule"},
      {"N° parcelle / carte", "texte", "Réf."},
      {"Numero de dossier", "texte", "Réf."},  // é in a pattern also matches e
      {"RÉFÉRENCE", "texte", "Réf."},
      {"Réf. journée citoyenne", "texte", "Réf."},
      {"Catégorie fraternelle", "select", "Cat."},
      {"Date d'adhésion", "date", "Date"},
      {"Montant   réellement versé", "montant", "Versé"},  // a pattern space stands for blanks
      {"Montant attendu", "montant", "Attendu"},
      {"Reste à verser", "montant", "Arriéré"},
      {"Total des arriérés", "montant", "Arriéré"},  // contained, and before "total"
      {"Coût total (FCFA)", "montant", "Coût"},
      {"Montant appelé / prévu", "montant", "Montant"},
      {"Valeur d'achat", "montant", "Prix"},
      {"Qualité (au quartier)", "select", "Qualité"},  // 12 or fewer once the aside is gone
      {"Forfait mensuel", "montant", "Forfait"},
      {"Chef de ménage / Commerce", "texte", "Chef"},
      {"Un   très long intitulé", "texte", "Un   très long intitulé"},  // first word too short
      {"Anticonstitutionnellement dit", "texte", "Anticonstitutionnellement dit"},
      {"", "texte", ""},
  };
  // All cases share one assertion, so the label is streamed into the failure message to show which
  // row failed.
  for (const auto& c : cases) {
    EXPECT_EQ(short_header(field("k", c.libelle, c.type)), c.expected) << c.libelle;
  }
}

// Blank and empty statuses both become the dash "—", while a status no rule matches, such as
// "Transmis", is returned as written.
TEST(ShortStatus, FirstMatchingRuleOnTheText) {
  const std::pair<const char*, const char*> cases[] = {
      {"En préparation", "Réparation"},  // the substring "réparation"
      {"Non conforme", "Conforme"},
      {"En   règle", "Conforme"},
      {"Versement partiel", "Partiel"},
      {"Cotisation versée", "Versée"},
      {"Contribution versee", "Versée"},
      {"Encaissé", "Versé"},
      {"Résolu à l'amiable", "Clos"},
      {"Dispositif actif", "Actif"},
      {"a valider", "En attente"},  // à in a pattern also matches a
      {"Prêt en cours", "En cours"},
      {"Impayé", "Retard"},  // before "payé"
      {"Dépense approuvée", "Validé"},
      {"Adhérent à jour", "Adhérent"},
      {"Remis / Célébré", "Remis"},
      {"Nouveau-voisin-accueilli", "Nouveau"},
      {"À jour (Quittance émise)", "À jour (Quittance émise)"},  // first word too short
      {"Transmis", "Transmis"},
      {"  ", "—"},
      {"", "—"},
  };
  // The status text is appended to the failure message so the failing row can be identified.
  for (const auto& [status, expected] : cases) EXPECT_EQ(short_status(status), expected) << status;
}

// The expected values show that letter case does not stop a match ("DOSSIER CLÔTURÉ" is Grey), and
// that an empty or unmatched status falls back to Blue.
TEST(BadgeColour, SubstringsInOrder) {
  const std::pair<const char*, BadgeColour> cases[] = {
      {"Dispositif actif", BadgeColour::Green},
      {"Versement partiel", BadgeColour::Green},  // "vers" is tested before "partiel"
      {"En cours", BadgeColour::Orange},
      {"Prêt en cours", BadgeColour::Orange},
      {"Réparé & Éclairé", BadgeColour::Orange},
      {"En préparation", BadgeColour::Orange},
      {"Retard cotisation", BadgeColour::Red},
      {"DOSSIER CLÔTURÉ", BadgeColour::Grey},
      {"Adhérent à jour", BadgeColour::Blue},
      {"Résolu à l'amiable", BadgeColour::Blue},
      {"Dépense approuvée", BadgeColour::Blue},
      {"", BadgeColour::Blue},
  };
  for (const auto& [status, expected] : cases) {
    EXPECT_EQ(badge_colour(status), expected) << status;
  }
  // Pins the hex string of each of the five colours, so any palette change must also change this
  // table.
  const std::pair<BadgeColour, const char*> hex[] = {{BadgeColour::Green, "#15803D"},
                                                     {BadgeColour::Orange, "#B45309"},
                                                     {BadgeColour::Red, "#DC2626"},
                                                     {BadgeColour::Grey, "#6B7280"},
                                                     {BadgeColour::Blue, "#2563EB"}};
  for (const auto& [colour, expected] : hex) EXPECT_EQ(badge_colour_hex(colour), expected);
}

// Builds a `Record` by calling `set` once per pair, in the order given.
Record record(std::initializer_list<std::pair<const char*, Value>> values) {
  Record r;
  for (const auto& [k, v] : values) r.set(k, v);
  return r;
}

TEST(RecordLabel, KnownKeysThenNumberedKeysThenId) {
  // Traced: blank "nom_complet" is skipped and " Bâche " is trimmed. "numero_evenement" wins over
  // "libelle". Blank "reference_x" is passed over for "code_y". The number 42 becomes the text
  // "42". An empty record gives "".
  const std::pair<Record, const char*> cases[] = {
      {record({{"id", "u1"}, {"nom_complet", "  "}, {"designation", " Bâche "}}), "Bâche"},
      {record({{"id", "u1"}, {"libelle", "X"}, {"numero_evenement", "E-1"}}), "E-1"},
      {record({{"id", "u1"}, {"reference_x", " "}, {"code_y", "C-9"}, {"numero_z", "N-1"}}), "C-9"},
      {record({{"id", "u1"}, {"code_quittance", "COT-1"}}), "COT-1"},
      {record({{"id", "u1"}, {"num_parcelle", "PAR-1"}}), "u1"},  // "num" is not "numero"
      {record({{"numero", 42}}), "42"},
      {record({}), ""},
  };
  // Without a module, `record_label` uses only the record's keys.
  for (const auto& [r, expected] : cases) EXPECT_EQ(record_label(r), expected);

  // With its module, a household is named by its parcel number, else by
  // the next column it fills, and only then by its id.
  const auto& m1 = modules::module_by_id("module1");
  // With module1 passed by pointer, "num_parcelle" is recognised and trimmed, unlike the
  // module-free case above, which fell back to "u1".
  EXPECT_EQ(record_label(record({{"id", "u1"}, {"num_parcelle", " PAR-1 "}}), &m1), "PAR-1");
  EXPECT_EQ(record_label(record({{"id", "u1"}, {"num_parcelle", ""}, {"chef_menage", "Awa"}}), &m1),
            "Awa");
  // With nothing but the id filled, the id is the label even when a module is given.
  EXPECT_EQ(record_label(record({{"id", "u1"}}), &m1), "u1");
}

// A module of our own with a status and an amount among its columns.
modules::ModuleDef status_module(std::vector<std::string> columns) {
  // Field order `a`, `b`, `s`, `c`, `n` is what `phone_columns` falls back to when `colonnes` is
  // empty. The `columns` argument becomes the module's chosen column keys.
  modules::ModuleDef m;
  m.champs = {field("a", "Désignation", "texte"), field("b", "Date", "date"),
              field("s", "Statut", "statut"), field("c", "Personnes", "entier"),
              field("n", "Montant", "montant")};
  m.colonnes = std::move(columns);
  return m;
}

// Reduces the chosen columns to their keys so a whole selection compares in one `EXPECT_EQ`.
std::vector<std::string> keys_of(const std::vector<PhoneColumn>& columns) {
  std::vector<std::string> keys;
  for (const auto& c : columns) keys.push_back(c.key);
  return keys;
}

TEST(PhoneColumns, FirstKeyAmountLastFreeSlotStatusLast) {
  using Keys = std::vector<std::string>;
  // First case traced: three slots. `a` is kept first, the status `s` moves to the last slot, and
  // the amount `n` takes the remaining slot in place of `b`. A status that is not among the
  // columns is never added, as `{a, n}` and `{a, b, c}` show.
  const std::pair<Keys, Keys> cases[] = {
      {{"a", "b", "s", "c", "n"}, {"a", "n", "s"}},  // the amount replaces the last chosen key
      {{"a", "b", "s", "c"}, {"a", "b", "s"}},
      {{"a", "n"}, {"a", "n"}},  // a free slot takes the amount
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"s", "a", "b", "c"}, {"s", "a", "b"}},  // a status first column is not repeated
      {{}, {"a", "b", "s"}},                    // no columns: the first three fields
  };
  for (const auto& [columns, expected] : cases) {
    const auto m = status_module(columns);
    EXPECT_EQ(keys_of(phone_columns(m.champs, m.colonnes)), expected);
  }

  // module1's own definition. Headers come from the short-header rules, and the amount column is
  // right-aligned and flagged as an amount.
  const auto m1 = module_by_id("module1");
  const auto cols = phone_columns(m1.champs, m1.colonnes);
  ASSERT_EQ(keys_of(cols), (Keys{"num_parcelle", "chef_menage", "cotisation_mensuelle"}));
  EXPECT_EQ(cols[0].header, "Réf.");
  EXPECT_EQ(cols[1].header, "Chef");
  EXPECT_EQ(cols[2].header, "Forfait");
  EXPECT_EQ(cols[2].alignment, Alignment::Right);
  EXPECT_TRUE(cols[2].amount);

  // Alignment follows the field type: texte left, date and statut centred.
  const auto m = status_module({"a", "b", "c", "s"});
  const auto aligned = phone_columns(m.champs, m.colonnes);
  ASSERT_EQ(keys_of(aligned), (Keys{"a", "b", "s"}));
  EXPECT_EQ(aligned[0].alignment, Alignment::Left);
  EXPECT_EQ(aligned[1].alignment, Alignment::Centre);  // date
  EXPECT_EQ(aligned[2].alignment, Alignment::Centre);  // status
}

// Copies module1's sample records, giving each the id "ex-module1-N" (counting from 1) and
// `est_exemple` true, the flag the list view reads to tell examples apart.
std::vector<Record> module1_examples() {
  std::vector<Record> examples = module_by_id("module1").exemples;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    examples[i].set("id", "ex-module1-" + std::to_string(i + 1));
    examples[i].set("est_exemple", true);
  }
  return examples;
}

TEST(ListView, CountLineAndKeyFiguresLeaveExamplesOutOnceARealRecordIsListed) {
  const auto& m1 = module_by_id("module1");
  auto listed = module1_examples();

  // With only examples listed, the count line says "(exemples)" and the key figures are computed
  // over them. Amounts use a space as thousands separator and the currency as suffix.
  ListView view = list_view(m1, listed, "FCFA", true, ListLayout::Desktop);
  EXPECT_EQ(view.count_line, "3 éléments (exemples)");
  ASSERT_EQ(view.kpis.size(), 3u);
  EXPECT_EQ(view.kpis[0].value, "9 000 FCFA");
  EXPECT_EQ(view.kpis[1].value, "2");
  EXPECT_EQ(view.kpis[2].value, "3");

  // Adding a single real record drops "(exemples)", and the key figures now ignore the examples (1
  // 000, 0, 1). The fourth argument, false here, adds "· Lecture seule" to the count line.
  listed.push_back(record({{"id", "r1"},
                           {"cotisation_mensuelle", 1000},
                           {"statut", "Retard cotisation"},
                           {"est_exemple", false}}));
  view = list_view(m1, listed, "CDF", false, ListLayout::Desktop);
  EXPECT_EQ(view.count_line, "4 éléments · Lecture seule");
  EXPECT_EQ(view.kpis[0].value, "1 000 CDF");
  EXPECT_EQ(view.kpis[1].value, "0");
  EXPECT_EQ(view.kpis[2].value, "1");
  // Examples are left out of the figures but not out of the rows, where each keeps its `example`
  // flag.
  EXPECT_EQ(view.rows.size(), 4u);  // examples stay listed
  EXPECT_TRUE(view.rows[0].example);
  EXPECT_FALSE(view.rows[3].example);

  // The singular "élément" is used for both 0 and 1 records.
  EXPECT_EQ(count_line({}, true), "0 élément");
  EXPECT_EQ(count_line({listed.back()}, true), "1 élément");
}

// The counts overload of `list_summary` must match a call on the expanded list. Cases cover
// examples alone, a mix, and a single real record.
TEST(ListSummary, CountedRecordsAddUpAsTheRecordsTheyStandFor) {
  const auto& m1 = module_by_id("module1");
  const Record example = module1_examples().front();
  const Record late = record({{"id", "r1"},
                              {"cotisation_mensuelle", 1000},
                              {"statut", "Retard cotisation"},
                              {"est_exemple", false}});
  const Record paid = record({{"id", "r2"},
                              {"cotisation_mensuelle", 2500.5},
                              {"statut", "À jour"},
                              {"est_exemple", false}});
  const struct {
    std::vector<Record> distinct;
    std::vector<std::size_t> counts;
  } cases[] = {
      {{example}, {3}},  // examples alone still count
      {{example, late, paid}, {2, 4, 1}},
      {{late}, {1}},
  };
  // Both layouts are run because only the phone layout produces a totals row, which is compared
  // too.
  for (const ListLayout layout : {ListLayout::Desktop, ListLayout::Phone}) {
    for (const auto& c : cases) {
      std::vector<Record> expanded;
      for (std::size_t i = 0; i < c.distinct.size(); ++i) {
        // Inserts `counts[i]` copies of the i-th distinct record, so `{2, 4, 1}` expands to 7
        // records.
        expanded.insert(expanded.end(), c.counts[i], c.distinct[i]);
      }
      const ListSummary whole = list_summary(m1, expanded, "FCFA", true, layout);
      const ListSummary counted = list_summary(m1, c.distinct, c.counts, "FCFA", true, layout);
      EXPECT_EQ(counted.count_line, whole.count_line);
      ASSERT_EQ(counted.kpis.size(), whole.kpis.size());
      for (std::size_t k = 0; k < whole.kpis.size(); ++k) {
        EXPECT_EQ(counted.kpis[k].value, whole.kpis[k].value) << whole.count_line;
      }
      EXPECT_EQ(counted.totals, whole.totals);
    }
  }
}

TEST(ListView, DesktopAndPhoneCells) {
  auto m = status_module({"a", "s", "c", "n"});
  // Key figures are cleared so this test checks cells only.
  m.indicateurs = {};
  // r1 has no `a` value and a text amount "1 500,5" with a space separator and a decimal comma. r2
  // has an empty status and an unreadable amount "abc". r3 has only a numeric amount.
  const std::vector<Record> listed = {
      record({{"id", "r1"}, {"s", "En préparation"}, {"c", 1200}, {"n", "1 500,5"}}),
      record({{"id", "r2"}, {"a", "Bâches"}, {"s", ""}, {"n", "abc"}}),
      record({{"id", "r3"}, {"n", 2000.25}}),
  };

  const ListView desk = list_view(m, listed, "FCFA", true, ListLayout::Desktop);
  ASSERT_EQ(desk.columns.size(), 4u);
  EXPECT_EQ(desk.columns[1].header, "Statut");
  const auto& r1 = desk.rows[0].cells;
  EXPECT_EQ(r1[0].text, "");  // an empty cell, not a dash
  EXPECT_EQ(r1[1].text, "En préparation");
  EXPECT_EQ(r1[1].badge, BadgeColour::Orange);
  EXPECT_EQ(r1[2].text, "1 200");
  // "1 500,5" is read as 1500.5 and shown in whole units as "1 501 FCFA".
  EXPECT_EQ(r1[3].text, "1 501 FCFA");
  EXPECT_FALSE(desk.totals.has_value());  // the desktop table has no totals row

  const ListView phone = list_view(m, listed, "FCFA", true, ListLayout::Phone);
  ASSERT_EQ(phone.columns.size(), 3u);  // a, the amount in place of c, the status last
  EXPECT_EQ(phone.columns[1].key, "n");
  EXPECT_EQ(phone.columns[2].key, "s");
  const auto& p1 = phone.rows[0].cells;
  // On the phone layout a missing value shows as "—", whereas the desktop cell above stayed empty.
  EXPECT_EQ(p1[0].text, "—");
  // The phone status cell holds the short status, with the full text kept as its tooltip.
  EXPECT_EQ(p1[2].text, "Réparation");
  EXPECT_EQ(p1[2].tooltip, "En préparation");
  EXPECT_EQ(phone.rows[1].cells[2].text, "—");
  // The label counts all three rows, including r2 with its unreadable amount. The sum 3500.75 is
  // shown rounded to "3 501", and the status column's total cell is left empty.
  ASSERT_TRUE(phone.totals.has_value());
  // 1500.5 + 2000.25, the unreadable "abc" left out.
  EXPECT_EQ(*phone.totals, (std::vector<std::string>{"Total (3)", "3 501 FCFA", ""}));

  // No totals row is produced when there are no rows, or when no phone column is an amount.
  EXPECT_FALSE(list_view(m, {}, "FCFA", true, ListLayout::Phone).totals.has_value());
  const auto no_amount = status_module({"a", "b", "s"});
  EXPECT_FALSE(list_view(no_amount, listed, "FCFA", true, ListLayout::Phone).totals.has_value());
}

}  // namespace
}  // namespace solvane::workspace
