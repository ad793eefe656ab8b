/*
 * Exercises the JSON layer directly and through the string-based call entry point. It covers
 * document round trips, lenient reading of stored profiles, preferences and orientation memory,
 * module document requests, refusals of bad arguments and previews of hand-written documents. Each
 * API call passes its arguments as a JSON array and expects an answer object with "ok" and either
 * "resultat" or "erreur".
 */
#include "solvane/documents/document_json.hpp"

#include <gtest/gtest.h>

#include "solvane/api.hpp"
#include "solvane/documents/record_card.hpp"
#include "solvane/documents/record_table.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

// Arguments as a list, even a list of one object.
Json call_ok(std::string_view op, std::initializer_list<Json> list) {
  // Wraps even a single object in the array, because call always takes a list of positional
  // arguments.
  Json args = Json::array();
  for (const Json& a : list) args.push_back(a);
  const Json answer = Json::parse(call(op, args.dump()));
  EXPECT_EQ(answer["ok"], true) << op << " " << answer.dump();
  return answer["resultat"];
}

TEST(DocumentJson, DocumentsSurviveTheRoundTrip) {
  const auto& m = modules::module_by_id("module5");
  AlignmentPreferences prefs;
  // The cell key pairs a record id with a field key. That is why the first record is given the id
  // "ex-1" before the table is built, so the table picks up the setting.
  prefs.cellules[cell_key("ex-1", "statut")] = {.v = VAlign::Bottom};
  std::vector<Record> records = m.exemples;
  records[0].set("id", "ex-1");
  A4Document table = record_table(m, records, Structure{}, "FCFA", prefs, "20/11/2026",
                                  Orientation::Landscape, "État");
  A4Document card =
      record_card(m, records[0], Structure{}, "FCFA", "20/11/2026", Orientation::Portrait);
  card.structure.logo_data_url = "data:image/png;base64,AAAA";
  card.sections = {{.titre = "Clauses",
                    .paragraphes = {"Un.", "Deux."},
                    .points = {"a"},
                    .encadre = Frame::Juridique}};
  // The default A4Document is included to check that default members survive the optional keys
  // being left out.
  for (const A4Document& doc : {table, card, A4Document{}}) {
    EXPECT_EQ(document_from_json(document_to_json(doc)), doc) << doc.titre;
  }
}

TEST(DocumentJson, StoredProfileTakesDefaultsForWhatItLacks) {
  // villeSignature holds a number and the second level is a number. Both are ignored, so the
  // expected profile has one level and the default city.
  const Structure s = structure_from_json(Json::parse(
      R"({"nomOrganisme": "Quartier Mfilou", "devise": "CDF", "villeSignature": 5,
          "niveaux": ["Arrondissement 7", 3], "apposerCachet": true})"));
  Structure expected;
  expected.nom_organisme = "Quartier Mfilou";
  expected.devise = "CDF";
  expected.niveaux = {"Arrondissement 7"};
  expected.apposer_cachet = true;
  EXPECT_EQ(s, expected);
  // A null value is not an object, so every member keeps its default.
  EXPECT_EQ(structure_from_json(Json()), Structure{});
  EXPECT_EQ(structure_from_json(structure_to_json(expected)), expected);
}

TEST(DocumentJson, AlignmentPreferencesAreSanitisedWhenRead) {
  // Preferences are stored per module id. Every invalid value is dropped on reading: "serre"
  // density becomes normal, "haut" is lost, pad 3 leaves an empty setting, and the string "x" is
  // not a setting.
  const Json stored = Json::parse(R"({
    "module1": {"densiteGlobale": "serre",
                "colonnes": {"chef_menage": {"h": "right", "v": "haut"}, "statut": {"pad": 3}},
                "cellules": {"r1::statut": {"v": "top", "pad": "confort"}, "r2::statut": "x"}},
    "module2": {"densiteGlobale": "compact"}})");
  const Json read = call_ok("read_alignment_preferences", {stored.dump(), "module1"});
  EXPECT_EQ(read, Json::parse(R"({"densiteGlobale": "normal",
                                  "colonnes": {"chef_menage": {"h": "right"}},
                                  "cellules": {"r1::statut": {"v": "top", "pad": "confort"}}})"));
  // Two settings remain, one column setting and one cell setting.
  EXPECT_EQ(call_ok("alignment_settings_count", {read}), 2);

  const Json empty = Json::parse(R"({"densiteGlobale": "normal", "colonnes": {}, "cellules": {}})");
  // Unreadable JSON text, null, a number, and the text "[]" all read as empty preferences. The
  // last one parses but gives an array, not a map of modules.
  for (const Json& unreadable : {Json("{pas du json"), Json(), Json(42), Json("[]")}) {
    EXPECT_EQ(call_ok("read_alignment_preferences", {unreadable, "module1"}), empty);
  }
  // Storing one module leaves the others as they were.
  const Json next = call_ok("store_alignment_preferences", {stored.dump(), "module1", empty});
  EXPECT_EQ(next["module1"], empty);
  EXPECT_EQ(next["module2"], stored["module2"]);
}

TEST(DocumentJson, OrientationMemory) {
  struct Case {
    Json stored;
    const char* fiche;
    const char* liste;
    const char* derniere;
  };
  // A null or unreadable store gives the defaults. In the third case "paysage" is not a known key,
  // so liste keeps its default of landscape.
  const Case cases[] = {
      {Json(), "portrait", "landscape", "portrait"},
      {"{illisible", "portrait", "landscape", "portrait"},
      {R"({"fiche": "landscape", "liste": "paysage", "derniere": "landscape"})", "landscape",
       "landscape", "landscape"},
  };
  for (const Case& c : cases) {
    const Json m = call_ok("read_orientation_memory", {c.stored});
    EXPECT_EQ(m["fiche"], c.fiche);
    EXPECT_EQ(m["liste"], c.liste);
    EXPECT_EQ(m["vierge"], "landscape");
    EXPECT_EQ(m["contrat"], "portrait");
    EXPECT_EQ(m["derniere"], c.derniere);
  }
  // Choosing portrait for a list updates both "liste" and "derniere". The other kinds keep their
  // defaults.
  const Json chosen = call_ok("choose_orientation", {Json(), "liste", "portrait"});
  EXPECT_EQ(chosen, Json::parse(R"({"fiche": "portrait", "liste": "portrait",
      "vierge": "landscape", "contrat": "portrait", "derniere": "portrait"})"));
}

TEST(DocumentJson, ModuleScreenDocumentsThroughTheApi) {
  const Json records = Json::array({{{"id", "a"}, {"code_operation_proprete", "ENT-1"}},
                                    {{"id", "b"}, {"code_operation_proprete", "ENT-2"}}});
  struct Case {
    const char* type;
    const char* orientation;
    Json records;
    std::size_t columns;
    bool card;
  };
  // "fiche" with exactly one record gives a card with no headers. With two records it falls back
  // to a table. An empty orientation lets a list take landscape and its wider column set.
  const Case cases[] = {
      {"liste", "landscape", records, 8, false},
      {"liste", "portrait", records, 6, false},
      {"fiche", "portrait", Json::array({records[0]}), 0, true},
      {"fiche", "portrait", records, 6, false},
      {"vierge", "portrait", Json(), 8, false},
      {"liste", "", Json::array(), 8, false},  // a list reads best in landscape
  };
  for (const Case& c : cases) {
    const Json request{{"titre", "État — Propreté"},
                       {"enregistrements", c.records},
                       {"type", c.type},
                       {"orientation", c.orientation}};
    const Json doc = call_ok("module_document",
                             {"module2", Json::object(), "FCFA", Json(), request, "20/11/2026"});
    EXPECT_EQ(doc["entetes"].size(), c.columns) << c.type << c.orientation;
    EXPECT_EQ(doc.contains("pairesFiche"), c.card) << c.type;
  }
}

// Each malformed call must come back as a refusal with a non-empty error message rather than an
// exception. The cases include unknown type or orientation keys, wrong argument types and records
// that are not objects.
TEST(DocumentJson, BadArgumentsAnswerWithARefusal) {
  const std::pair<const char*, const char*> calls[] = {
      {"module_document", R"(["module2", {}, "FCFA", {}, {"type": "affiche"}, ""])"},
      {"module_document", R"(["module2", {}, "FCFA", {}, {"enregistrements": [1]}, ""])"},
      {"module_document", R"(["module2", {}, "FCFA", {}, 5, ""])"},
      {"record_card_document", R"(["module5", [], {}, "FCFA", "", "portrait"])"},
      {"record_table_document", R"(["module5", {"a": 1}])"},
      {"record_table_document", R"(["module5", [], {}, "FCFA", {}, "", "oblique"])"},
      {"preview_pages", R"([[1, 2], "portrait"])"},
      {"journal_document", R"([["x"]])"},
      {"team_status_document", R"([{}])"},
      {"synthesis_report_document", R"([[], {}])"},
      {"synthesis_report_document", R"([{"module1": {}}])"},
      {"choose_orientation", R"([null, "affiche", "portrait"])"},
      {"apply_alignment_choice", R"([{}, null, "Ligne", {"h": "right"}])"},
      {"resolve_table_layout", R"([{}, [{"cle": "a"}], 7])"},
      {"default_alignment", R"(["montant"])"},
  };
  for (const auto& [op, args] : calls) {
    const Json answer = Json::parse(call(op, args));
    EXPECT_EQ(answer["ok"], false) << op << " " << args;
    EXPECT_FALSE(answer.value("erreur", "").empty()) << op;
  }
}

TEST(DocumentJson, LenientDocumentsStillPreview) {
  // A document written by hand or by another screen: odd cells and unknown keys.
  const Json doc = Json::parse(R"({"titre": "Liste", "entetes": ["A", "B"],
      "lignes": [["x", 1], [null], "ligne"], "ligneTotaux": ["T", 2],
      "orientation": "landscape", "alignements": ["gauche"], "inconnu": true})");
  const Json pages = call_ok("preview_pages", {doc});
  EXPECT_EQ(pages["nombrePages"], 1);
  EXPECT_EQ(pages["pages"][0]["fin"], 3);
  EXPECT_EQ(pages["pages"][0]["piedDePage"], "A4 Paysage · Page 1 sur 1");
  EXPECT_EQ(pages["sousTitre"], "Format Paysage (A4 horizontal) (297 × 210 mm) · 2 colonnes");
  const Json frame = call_ok("document_frame", {doc, "20/11/2026"});
  // The frame upper-cases the title, and with the default profile it signs at Brazzaville on the
  // given date.
  EXPECT_EQ(frame["titre"], "LISTE");
  EXPECT_EQ(frame["signature"]["lieuDate"], "Fait à Brazzaville, le 20/11/2026");
}

}  // namespace
}  // namespace solvane::documents
