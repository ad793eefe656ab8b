// The evaluation of a module: five questions drawn from its definition, the
// mark out of 20 and the learner's kept result (best mark, certificate
// reference, dates of success and issue).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"

namespace solvane::learning {

constexpr int kQuestionCount = 5;
constexpr int kPointsPerAnswer = 4;
constexpr int kPassMark = 14;
constexpr int kFullMark = kQuestionCount * kPointsPerAnswer;

struct QuizQuestion {
  std::string id;  // "q1" … "q5"
  std::string question;
  std::vector<std::string> options;  // always shown in this order
  std::size_t correcte = 0;          // position of the right option
  std::string explication;

  bool operator==(const QuizQuestion&) const = default;
};

// The label the field question asks about: the first required field, else
// the first field, else "Référence".
std::string quiz_field_label(const modules::ModuleDef& module);
// The document the document question names: the first document, else
// "Document <nom> A4".
std::string quiz_document_name(const modules::ModuleDef& module);
std::vector<QuizQuestion> quiz_questions(const modules::ModuleDef& module);

// One row of the store's table `formation`: a learner's result in a module.
struct TrainingResult {
  std::string id;  // "<learner>::<module id>"
  std::string apprenant_id;
  std::string module_id;
  std::string etat;  // "reussi" or "en_cours"
  int note = 0;      // best mark out of 20
  std::optional<std::string> date_reussite;
  std::optional<std::string> date_delivrance;
  std::string reference;

  bool operator==(const TrainingResult&) const = default;
};

std::string training_result_id(std::string_view learner, std::string_view module_id);
// "MODULE1": the module id in capitals, as references write it.
std::string module_code(std::string_view module_id);
// The last four digits of `now_ms`, zero-padded: what tells two references apart.
std::string last_four_digits(long long now_ms);
// "CERT-SLV-MODULE1-0421": the last four digits of `now_ms`.
std::string certificate_reference(std::string_view module_id, long long now_ms);

struct Evaluation {
  bool complete = false;  // false: some question is unanswered, nothing to write
  int correctes = 0;
  int note = 0;  // this attempt's mark
  bool reussie = false;
  std::string message;  // the screen's info line
  TrainingResult resultat;
};

// Marks one attempt. `answers` holds the chosen position per question (none
// when unanswered); `stored` is the learner's kept result in that module.
// The kept mark is the best one; the reference is fixed at the first
// attempt; the dates at the first time the kept mark reaches the pass mark.
Evaluation grade_evaluation(const modules::ModuleDef& module,
                            const std::vector<std::optional<std::size_t>>& answers,
                            const std::optional<TrainingResult>& stored, std::string_view learner,
                            std::string_view today, long long now_ms);

}  // namespace solvane::learning
