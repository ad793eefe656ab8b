// Operations of the learning screens: version comparison and the
// application's short name on the update service; the evaluation of a module,
// its question paper and answer key, the certificate and diploma texts; the
// help screen's module tabs and the user guide.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/documents/document_json.hpp"
#include "solvane/learning/help.hpp"
#include "solvane/learning/quiz.hpp"
#include "solvane/learning/training_documents.hpp"
#include "solvane/learning/versions.hpp"

namespace solvane::api {
namespace {

using documents::Orientation;

// A missing, non-string or empty member gives nullopt, so an empty date counts as absent.
std::optional<std::string> optional_text(const Json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
  return it->get<std::string>();
}

std::string member_string(const Json& j, const char* key) {
  return optional_text(j, key).value_or("");
}

// A stored training result; absent, null or not an object: none. A mark that
// is not a number counts as none.
std::optional<learning::TrainingResult> stored_result_arg(const Json& a, std::size_t i) {
  const Json& j = arg(a, i);
  if (!j.is_object()) return std::nullopt;
  learning::TrainingResult r;
  r.id = member_string(j, "id");
  r.apprenant_id = member_string(j, "apprenant_id");
  r.module_id = member_string(j, "module_id");
  r.etat = member_string(j, "etat");
  // A number outside (0, kFullMark] becomes 0, and a fractional mark inside that range is
  // truncated toward zero; a non-number leaves the mark as default-initialised.
  if (const auto it = j.find("note"); it != j.end() && it->is_number()) {
    const double note = it->get<double>();
    r.note = note > 0 && note <= learning::kFullMark ? static_cast<int>(note) : 0;
  }
  r.date_reussite = optional_text(j, "date_reussite");
  r.date_delivrance = optional_text(j, "date_delivrance");
  r.reference = member_string(j, "reference");
  return r;
}

// Dates are emitted only when present, matching what stored_result_arg reads back as absent.
Json result_to_json(const learning::TrainingResult& r) {
  Json j{{"id", r.id},
         {"apprenant_id", r.apprenant_id},
         {"module_id", r.module_id},
         {"etat", r.etat},
         {"note", r.note}};
  if (r.date_reussite) j["date_reussite"] = *r.date_reussite;
  if (r.date_delivrance) j["date_delivrance"] = *r.date_delivrance;
  j["reference"] = r.reference;
  return j;
}

// Null or absent gives an empty list; each element that is not a non-negative integer becomes
// nullopt so that positions stay aligned with the questions, e.g. [2, "x", -1] gives {2, none,
// none}.
std::vector<std::optional<std::size_t>> answers_arg(const Json& a, std::size_t i) {
  std::vector<std::optional<std::size_t>> answers;
  const Json& j = arg(a, i);
  if (j.is_null()) return answers;
  if (!j.is_array()) throw BadArgument("Les réponses doivent former une liste.");
  for (const Json& v : j) {
    if (v.is_number_integer() && v.get<long long>() >= 0) {
      answers.emplace_back(static_cast<std::size_t>(v.get<long long>()));
    } else {
      answers.emplace_back(std::nullopt);
    }
  }
  return answers;
}

Orientation orientation_arg(const Json& a, std::size_t i) {
  // An absent or null argument defaults to "portrait"; any key that orientation_from_key does not
  // recognise throws.
  const std::string key = text_arg(a, i, "portrait");
  if (auto o = documents::orientation_from_key(key)) return *o;
  throw BadArgument("L'argument " + std::to_string(i + 1) + " doit être portrait ou landscape.");
}

learning::AppIdentity app_arg(const Json& a, std::size_t i) {
  const Json& j = arg(a, i);
  if (!j.is_object()) throw BadArgument("L'application doit être décrite par un objet.");
  // A missing name or version becomes an empty string rather than an error.
  return {member_string(j, "nom"), member_string(j, "version")};
}

Json pieces_to_json(const std::vector<learning::TextPiece>& pieces) {
  Json out = Json::array();
  for (const auto& p : pieces) out.push_back({{"texte", p.texte}, {"gras", p.gras}});
  return out;
}

Json certificate_to_json(const learning::CertificateTexts& t) {
  Json rows = Json::array();
  // Each table row goes out as a two-element [label, value] array.
  for (const auto& [label, value] : t.tableau) rows.push_back(Json::array({label, value}));
  return {{"titre", t.titre},
          {"reference", t.reference},
          {"apprenant", t.apprenant},
          {"dateReussite", t.date_reussite},
          {"dateDelivrance", t.date_delivrance},
          {"corpsVisionneuse", t.corps_visionneuse},
          {"corpsPdf", t.corps_pdf},
          {"corpsImpression", t.corps_impression},
          {"tableau", std::move(rows)},
          {"nomFichier", t.nom_fichier}};
}

void add_training_operations(OperationTable& table) {
  table.emplace_back("quiz_questions", [](const Json& a) {
    Json out = Json::array();
    for (const auto& q : learning::quiz_questions(module_arg(a, 0))) {
      out.push_back({{"id", q.id},
                     {"question", q.question},
                     {"options", q.options},
                     {"correcte", q.correcte},
                     {"explication", q.explication}});
    }
    return out;
  });
  table.emplace_back("quiz_pass_mark", [](const Json&) { return Json(learning::kPassMark); });
  // Arguments in order: module, answers, stored result, two texts and a number cast to long long,
  // so any fraction is dropped.
  table.emplace_back("grade_evaluation", [](const Json& a) {
    const auto e = learning::grade_evaluation(
        module_arg(a, 0), answers_arg(a, 1), stored_result_arg(a, 2), text_arg(a, 3),
        text_arg(a, 4), static_cast<long long>(number_arg(a, 5)));
    Json j{{"complete", e.complete}, {"message", e.message}};
    // Score fields and the updated result are only added once the evaluation is complete;
    // otherwise only the flag and message are sent.
    if (e.complete) {
      j["correctes"] = e.correctes;
      j["note"] = e.note;
      j["reussie"] = e.reussie;
      j["resultat"] = result_to_json(e.resultat);
    }
    return j;
  });
  table.emplace_back("quiz_paper_document", [](const Json& a) {
    // The stored mark at position 6 is optional: any number is truncated to int, anything else
    // means none.
    const Json& mark = arg(a, 6);
    const std::optional<int> stored_mark =
        mark.is_number() ? std::optional(static_cast<int>(mark.get<double>())) : std::nullopt;
    return documents::document_to_json(learning::quiz_paper(
        module_arg(a, 0), text_arg(a, 1), documents::structure_from_json(arg(a, 2)), text_arg(a, 3),
        orientation_arg(a, 4), bool_arg(a, 5), stored_mark, text_arg(a, 7)));
  });
  table.emplace_back("quiz_paper_file_name", [](const Json& a) {
    return Json(learning::quiz_paper_file_name(text_arg(a, 0), bool_arg(a, 1)));
  });
  table.emplace_back("certificate_texts", [](const Json& a) {
    return certificate_to_json(learning::certificate_texts(
        module_arg(a, 0), text_arg(a, 1), stored_result_arg(a, 2), text_arg(a, 3), app_arg(a, 4)));
  });
  table.emplace_back("diploma_texts", [](const Json& a) {
    // The number at position 2 is truncated to long long before use.
    return certificate_to_json(learning::diploma_texts(
        text_arg(a, 0), text_arg(a, 1), static_cast<long long>(number_arg(a, 2)), app_arg(a, 3)));
  });
}

void add_help_operations(OperationTable& table) {
  table.emplace_back("help_module_card", [](const Json& a) {
    const auto card = learning::help_module_card(module_arg(a, 0));
    Json steps = Json::array();
    // Each step is a list of text pieces, each carrying its own bold flag.
    for (const auto& s : card.etapes) steps.push_back(pieces_to_json(s));
    return Json{{"titre", card.titre},
                {"objet", card.objet},
                {"document", card.document},
                {"etapes", std::move(steps)},
                {"bouton", card.bouton}};
  });
  table.emplace_back("user_guide_document", [](const Json& a) {
    return documents::document_to_json(
        learning::user_guide(modules::catalogue(), documents::structure_from_json(arg(a, 0)),
                             text_arg(a, 1), orientation_arg(a, 2), app_arg(a, 3)));
  });
}

}  // namespace

// Registers the two version operations first, then appends the training and help groups to the
// same table after them.
void add_learning_operations(OperationTable& table) {
  table.emplace_back("compare_versions", [](const Json& a) {
    return Json(learning::compare_versions(text_arg(a, 0), text_arg(a, 1)));
  });
  table.emplace_back("application_slug", [](const Json& a) {
    return Json(learning::application_slug(text_arg(a, 0)));
  });
  add_training_operations(table);
  add_help_operations(table);
}

}  // namespace solvane::api
