// The workspace operations as JavaScript calls them: one call per list.
#include <gtest/gtest.h>

#include "solvane/api.hpp"

namespace solvane {
namespace {

// Sends the arguments as JSON text through `call`, then expects `"ok": true`, printing the
// operation and the whole answer if not. `EXPECT` lets the test go on after a failure, and a
// missing "resultat" yields an empty `Json`.
Json ok(std::string_view op, const Json& args) {
  const Json answer = Json::parse(call(op, args.dump()));
  EXPECT_EQ(answer["ok"], true) << op << " " << answer.dump();
  return answer.value("resultat", Json());
}

TEST(WorkspaceApi, PhoneListOfTheModule1Examples) {
  Json examples = ok("module_by_id", {"module1"})["exemples"];
  for (Json& e : examples) e["est_exemple"] = true;
  // Same positional arguments as `list_view` in C++: module id, records, currency, false for
  // read-only, true for the phone layout. The answer uses the French keys below.
  const Json view = ok("list_view", {"module1", examples, "FCFA", false, true});
  EXPECT_EQ(view["compte"], "3 éléments (exemples) · Lecture seule");
  EXPECT_EQ(view["indicateurs"][0],
            (Json{{"libelle", "Total forfait mensuel"}, {"valeur", "9 000 FCFA"}}));
  EXPECT_EQ(view["colonnes"][0], (Json{{"cle", "num_parcelle"},
                                       {"entete", "Réf."},
                                       {"alignement", "gauche"},
                                       {"montant", false}}));
  // The cell object holds only "texte" here; no tooltip key appears for this amount cell.
  EXPECT_EQ(view["lignes"][0]["cellules"][2], (Json{{"texte", "2 000 FCFA"}}));
  EXPECT_EQ(view["lignes"][0]["exemple"], true);
  // Totals follow the phone columns: label, nothing under the second column, and the amount sum
  // last.
  EXPECT_EQ(view["totaux"], (Json{"Total (3)", "", "9 000 FCFA"}));
  EXPECT_EQ(view["couleurs"]["orange"], "#B45309");
}

TEST(WorkspaceApi, FormLayoutOfModule1) {
  const Json fields = ok("module_by_id", {"module1"})["champs"];
  // Ten module1 fields are expected, each with a desktop percentage and a phone width.
  const Json layout = ok("form_layout", {fields, "FCFA"});
  Json percents = Json::array();
  Json phone = Json::array();
  for (const Json& f : layout["champs"]) {
    percents.push_back(f["pourcentage"]);
    phone.push_back(f["largeurTelephone"]);
  }
  EXPECT_EQ(percents, (Json{20, 20, 30, 30, 50, 33, 17, 50, 50, 100}));
  EXPECT_EQ(phone,
            (Json{"half", "half", "full", "full", "full", "full", "full", "full", "full", "full"}));
  EXPECT_EQ(layout["champs"][9]["profil"], "pleine_largeur");
  EXPECT_EQ(layout["dimensions"]["telephoneSousPx"], 640);
  EXPECT_EQ(layout["dimensions"]["rangeesDesPx"], 768);
}

TEST(WorkspaceApi, CsvExportAndImport) {
  // The file name joins the module id and the date, with its slashes turned into dashes. The
  // content starts with the UTF-8 byte order mark.
  const Json exported =
      ok("csv_export", {"module2", Json::array({Json{{"statut", "En cours"}}}), "02/12/2026"});
  EXPECT_EQ(exported["nomFichier"], "module2-02-12-2026.csv");
  EXPECT_EQ(exported["typeMime"], "text/csv;charset=utf-8");
  EXPECT_EQ(exported["lignes"], 1);
  EXPECT_TRUE(exported["contenu"].get<std::string>().starts_with("\xEF\xBB\xBF"));

  // "num_parcelle;statut\nP1;Actif" in base64.
  const Json imported =
      ok("csv_import",
         {"module1", "bnVtX3BhcmNlbGxlO3N0YXR1dApQMTtBY3RpZg==", 1781234560042, "13/12/2026"});
  EXPECT_EQ(
      imported["enregistrements"],
      (Json::parse(
          R"([{"est_exemple":false,"num_parcelle":"P1","statut":"Actif","date_inscription":"13/12/2026"}])")));
  EXPECT_EQ(imported["colonnes"], (Json{"num_parcelle", "statut"}));
  EXPECT_FALSE(imported.contains("erreur"));

  // "x\n" : nothing to import, said as a value, not as a failed call.
  const Json empty = ok("csv_import", {"module1", "eAo=", 0, "13/12/2026"});
  EXPECT_EQ(empty["erreur"], "Le fichier CSV ne contient aucune donnée à importer.");

  // Called directly, because invalid base64 fails the whole call, unlike an empty CSV, which
  // succeeds with "erreur" inside the result.
  const Json bad = Json::parse(call("csv_import", R"(["module1", "@@@", 0, ""])"));
  EXPECT_EQ(bad["ok"], false);
  EXPECT_EQ(bad["erreur"], "Le contenu du fichier doit être codé en base64.");
}

}  // namespace
}  // namespace solvane
