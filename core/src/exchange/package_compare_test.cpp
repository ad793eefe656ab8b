/*
 * Tests compare_package_table, which sorts incoming records against local ones by id. A record
 * with no local match is added. A higher version replaces the local one. The same version with
 * different content is a conflict. A lower version, or the same content, is left alone. The tests
 * cover a mixed table, a table compared with itself, a one-record suite over id, content and
 * version forms, and record_version.
 */
#include "solvane/exchange/package_compare.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace solvane::exchange {
namespace {

Json parse(const std::string& text) { return Json::parse(text); }

TEST(PackageCompare, AddedReplacedConflictsAndLeftAlone) {
  const Json local = parse(R"([
    {"id": "a", "version_enregistrement": 2, "nom": "Awa"},
    {"id": "b", "version_enregistrement": 2, "nom": "Binta"},
    {"id": "c", "version_enregistrement": 3, "nom": "Chantal"},
    {"id": "d", "version_enregistrement": 1, "nom": "Dieudonné", "op_uuid": "x", "modifie_le": "t1"},
    {"id": "e", "version_enregistrement": 1, "nom": "Elie", "ville": "Pointe"}
  ])");
  const Json incoming = parse(R"([
    {"id": "new", "version_enregistrement": 1},
    {"id": "a", "version_enregistrement": 3, "nom": "Awa M."},
    {"id": "b", "version_enregistrement": 2, "nom": "Binta K."},
    {"id": "c", "version_enregistrement": 2, "nom": "Chantal ?"},
    {"id": "d", "version_enregistrement": 1, "nom": "Dieudonné", "op_uuid": "y", "modifie_le": "t2"},
    {"id": "e", "version_enregistrement": 1, "ville": "Pointe", "nom": "Elie"}
  ])");
  // new: added; a: newer; b: both edited; c: older; d: same content, another
  // write instant and operation; e: same properties in another order, a difference.
  const PackageComparison c = compare_package_table(local, incoming);
  // Only "new" has no local id.
  EXPECT_EQ(c.added, (std::vector<std::size_t>{0}));
  // "a" is at version 3 against 2, so it replaces.
  EXPECT_EQ(c.replaced, (std::vector<std::size_t>{1}));
  // "b" and "e" share a version with different content. "c" is older, and "d" differs only in
  // write instant and operation id. Each conflict pairs a local index with an incoming index.
  ASSERT_EQ(c.conflicts.size(), 2u);
  EXPECT_EQ(c.conflicts[0].local, 1u);
  EXPECT_EQ(c.conflicts[0].incoming, 2u);
  EXPECT_EQ(c.conflicts[1].local, 4u);
  EXPECT_EQ(c.conflicts[1].incoming, 5u);
}

TEST(PackageCompare, OwnPackageBackChangesNothing) {
  const Json records = parse(R"([
    {"id": "a", "version_enregistrement": 4, "montant": 1500, "pieces": ["reçu", "photo"], "lieu": {"quartier": "Mfilou"}},
    {"id": 7, "version_enregistrement": "2", "nom": "id et version d'une autre forme"},
    {"id": "b", "nom": "sans version"}
  ])");
  // Every record finds itself at an equal version with equal content. This includes the numeric
  // id, the version given as text and the missing version.
  const PackageComparison c = compare_package_table(records, records);
  EXPECT_TRUE(c.added.empty() && c.replaced.empty() && c.conflicts.empty());
}

struct Case {
  const char* name;
  const char* local;
  const char* incoming;
  // The outcome is read from whichever list is non-empty, checked in this order.
  const char* outcome;  // "ajoute", "remplace", "conflit" or "rien"

  // Test output shows only the case name.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class OneRecord : public testing::TestWithParam<Case> {};

TEST_P(OneRecord, ComparesLikeAnyOther) {
  const Case& k = GetParam();
  const PackageComparison c =
      compare_package_table(Json::array({parse(k.local)}), Json::array({parse(k.incoming)}));
  // Reduces the result to one word, checking added, then replaced, then conflicts.
  const std::string got = !c.added.empty()      ? "ajoute"
                          : !c.replaced.empty() ? "remplace"
                          : !c.conflicts.empty() ? "conflit"
                                                 : "rien";
  EXPECT_EQ(got, k.outcome);
}

// Every case holds one local and one incoming record with the same id unless noted. A version
// given as text is read as a number ("3" beats 2, "3" loses to 4). A missing version counts as 1,
// so it ties with local version 1, and the differing name makes a conflict.
INSTANTIATE_TEST_SUITE_P(
    PackageCompare, OneRecord,
    testing::Values(
        Case{"ListeDifferente", R"({"id":"a","version_enregistrement":2,"pieces":["reçu"]})",
             R"({"id":"a","version_enregistrement":2,"pieces":["reçu","photo"]})", "conflit"},
        Case{"ObjetDifferent", R"({"id":"a","version_enregistrement":2,"lieu":{"rue":"1"}})",
             R"({"id":"a","version_enregistrement":2,"lieu":{"rue":"2"}})", "conflit"},
        Case{"ListeIdentique", R"({"id":"a","version_enregistrement":2,"pieces":["reçu"]})",
             R"({"id":"a","version_enregistrement":2,"pieces":["reçu"]})", "rien"},
        Case{"NombreOuTexte", R"({"id":"a","version_enregistrement":2,"montant":5})",
             R"({"id":"a","version_enregistrement":2,"montant":"5"})", "conflit"},
        Case{"IdNumeriqueMemeContenu", R"({"id":5,"version_enregistrement":2,"nom":"Awa"})",
             R"({"id":5,"version_enregistrement":2,"nom":"Awa"})", "rien"},
        Case{"IdNumeriqueModifieDesDeuxCotes", R"({"id":5,"version_enregistrement":2,"nom":"Awa"})",
             R"({"id":5,"version_enregistrement":2,"nom":"Awa K."})", "conflit"},
        Case{"IdNumeriquePlusAncien", R"({"id":5,"version_enregistrement":3,"nom":"Awa"})",
             R"({"id":5,"version_enregistrement":2,"nom":"Awa K."})", "rien"},
        // The store keys the text "5" and the number 5 apart.
        Case{"IdTexteEtIdNombre", R"({"id":"5","version_enregistrement":2})",
             R"({"id":5,"version_enregistrement":2})", "ajoute"},
        Case{"VersionTexteSuperieure", R"({"id":"a","version_enregistrement":2,"nom":"Awa"})",
             R"({"id":"a","version_enregistrement":"3","nom":"Awa K."})", "remplace"},
        Case{"VersionTexteInferieure", R"({"id":"a","version_enregistrement":4,"nom":"Awa"})",
             R"({"id":"a","version_enregistrement":"3","nom":"Awa K."})", "rien"},
        Case{"VersionAbsenteVautUn", R"({"id":"a","version_enregistrement":1,"nom":"Awa"})",
             R"({"id":"a","nom":"Awa K."})", "conflit"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PackageCompare, ReadsTheVersionOfARecord) {
  // A number or numeric text is read as given; unreadable text, null or no key all give 1.
  EXPECT_EQ(record_version(parse(R"({"version_enregistrement": 4})")), 4);
  EXPECT_EQ(record_version(parse(R"({"version_enregistrement": "3"})")), 3);
  EXPECT_EQ(record_version(parse(R"({"version_enregistrement": "trois"})")), 1);
  EXPECT_EQ(record_version(parse(R"({"version_enregistrement": null})")), 1);
  EXPECT_EQ(record_version(parse(R"({})")), 1);
}

}  // namespace
}  // namespace solvane::exchange
