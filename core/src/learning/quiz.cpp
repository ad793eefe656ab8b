/*
 * Builds the five-question evaluation for a module from its definition and grades a learner's
 * answers into a training result. quiz_questions puts the module's name, central object, a field
 * label and a document name into fixed questions whose right option sits at a fixed place.
 * grade_evaluation rebuilds those same questions to score answers against them. It merges the
 * grade with any stored result, so the best mark, the first certificate reference and the first
 * pass and delivery dates are kept across attempts.
 */
#include "solvane/learning/quiz.hpp"

#include <algorithm>

namespace solvane::learning {
namespace {

// Wraps a text in French guillemets with inner spaces, as used in question and explanation
// wording.
std::string quoted(std::string_view s) { return "« " + std::string(s) + " »"; }

constexpr std::string_view kNotAnswered =
    "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

}  // namespace

// Picks the label for question 2: the first field marked required, else the first field of any
// kind, else the fixed word Référence when the module has no fields.
std::string quiz_field_label(const modules::ModuleDef& module) {
  const auto required = std::find_if(module.champs.begin(), module.champs.end(),
                                     [](const modules::FieldDef& f) { return f.obligatoire; });
  if (required != module.champs.end()) return required->libelle;
  if (!module.champs.empty()) return module.champs.front().libelle;
  return "Référence";
}

// Names the module's first document; with none, builds a name from the module name, e.g. Document
// Registre d'essai A4.
std::string quiz_document_name(const modules::ModuleDef& module) {
  if (!module.documents.empty()) return module.documents.front().nom;
  return "Document " + module.nom + " A4";
}

// Options come in a fixed order, so the right answer is at index 0, 1, 1, 0, 1 for q1 to q5; the
// text is rebuilt from the module on each call.
std::vector<QuizQuestion> quiz_questions(const modules::ModuleDef& module) {
  const std::string field = quiz_field_label(module);
  const std::string document = quiz_document_name(module);
  return {
      {"q1",
       "Quel objet métier principal gère le module " + quoted(module.nom) + " ?",
       {module.objet_central, "Un compte cloud distant", "Un réglage d'imprimante système"},
       0,
       "Le module " + quoted(module.nom) + " est dédié à la gestion complète de " +
           quoted(module.objet_central) + " sur votre appareil."},
      {"q2",
       "Lequel de ces champs appartient au formulaire du module " + quoted(module.nom) + " ?",
       {"Clé API distante", field, "Mot de passe serveur"},
       1,
       "Le champ " + quoted(field) +
           " fait partie des informations métier saisies dans ce module."},
      {"q3",
       "Quel document officiel ce module permet-il d'éditer ?",
       {"Aucun document", document, "Une page web externe"},
       1,
       "Chaque fiche ou liste permet d'éditer, d'imprimer et d'enregistrer en PDF A4 " +
           quoted(document) + "."},
      {"q4",
       "Où sont enregistrées vos données saisies en mode formation ?",
       {"Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        "Sur un serveur externe sur Internet"},
       0,
       "Le mode formation isole strictement vos essais afin de ne jamais mélanger l'entraînement "
       "et vos vraies opérations."},
      {"q5",
       "Comment utiliser l'application sur le terrain en cas de coupure de courant ou de saisie "
       "papier ?",
       {"Attendre une connexion Internet obligatoire",
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        "Supprimer la base locale avant chaque saisie"},
       1,
       "La Fiche vierge papier permet de noter les opérations sur le terrain puis de les reporter "
       "proprement sans doublon."},
  };
}

// Keys a stored result by learner and module, e.g. Awa Diallo::module5, giving one result per
// learner and module.
std::string training_result_id(std::string_view learner, std::string_view module_id) {
  return std::string(learner) + "::" + std::string(module_id);
}

// Uppercases ASCII letters only; digits and other bytes pass through unchanged, so module5 becomes
// MODULE5.
std::string module_code(std::string_view module_id) {
  std::string upper(module_id);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Keeps the last four decimal digits of the timestamp, zero-padded: 1765432100042 gives 42, then
// 0042. For a negative value the remainder is negative, so it is negated first to keep a minus
// sign out of the result.
std::string last_four_digits(long long now_ms) {
  const std::string digits = std::to_string((now_ms < 0 ? -(now_ms % 10000) : now_ms % 10000));
  return std::string(4 - digits.size(), '0') + digits;
}

std::string certificate_reference(std::string_view module_id, long long now_ms) {
  return "CERT-SLV-" + module_code(module_id) + "-" + last_four_digits(now_ms);
}

// Scores the answers against the rebuilt questions and merges the outcome with the stored result
// for this learner and module.
Evaluation grade_evaluation(const modules::ModuleDef& module,
                            const std::vector<std::optional<std::size_t>>& answers,
                            const std::optional<TrainingResult>& stored, std::string_view learner,
                            std::string_view today, long long now_ms) {
  Evaluation e;
  const auto questions = quiz_questions(module);
  // Answers beyond the fifth are ignored. Fewer than five answers, or an empty slot among the
  // first five, stops grading and leaves the result unfilled.
  const bool all_answered =
      answers.size() >= questions.size() &&
      std::all_of(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(questions.size()),
                  [](const auto& a) { return a.has_value(); });
  if (!all_answered) {
    e.message = std::string(kNotAnswered);
    return e;
  }
  e.complete = true;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    // An answer index outside the options fails to match and counts as wrong.
    if (*answers[i] == questions[i].correcte) ++e.correctes;
  }
  // Per the tests, three right answers give 12 and four give 16, which passes.
  e.note = e.correctes * kPointsPerAnswer;
  e.reussie = e.note >= kPassMark;

  TrainingResult& r = e.resultat;
  r.id = training_result_id(learner, module.id);
  r.apprenant_id = std::string(learner);
  r.module_id = module.id;
  // A higher stored mark is kept, so a worse retry never lowers the result; reussie above still
  // reflects only this attempt.
  r.note = std::max(stored ? stored->note : 0, e.note);
  // A stored non-empty reference is reused, so the certificate number stays fixed after the first
  // graded attempt.
  r.reference = stored && !stored->reference.empty() ? stored->reference
                                                     : certificate_reference(module.id, now_ms);
  if (stored) {
    r.date_reussite = stored->date_reussite;
    r.date_delivrance = stored->date_delivrance;
  }
  // Dates are set only once the kept mark reaches the pass mark, and only if not already set, so
  // they record the first passing day.
  if (r.note >= kPassMark) {
    if (!r.date_reussite) r.date_reussite = std::string(today);
    if (!r.date_delivrance) r.date_delivrance = std::string(today);
  }
  // State follows the kept best mark, so a passed module stays reussi even after a failing retry.
  r.etat = r.note >= kPassMark ? "reussi" : "en_cours";

  // The message reports this attempt's mark, not the kept best one.
  const std::string mark = std::to_string(e.note) + "/20";
  const std::string count = std::to_string(e.correctes) + "/5";
  e.message = e.reussie
                  ? "Évaluation réussie pour « " + module.nom + " » : " + mark + " (" + count +
                        " bonnes réponses). Certificat et corrigé officiels débloqués !"
                  : "Note obtenue : " + mark + " (" + count +
                        "). Le seuil requis est de 14/20 — relisez le sujet ou le guide et "
                        "réessayez.";
  return e;
}

}  // namespace solvane::learning
