// The printable side of the training: the question paper and its answer key
// as A4 documents, and the texts of the certificate and of the diploma.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "solvane/documents/model.hpp"
#include "solvane/learning/quiz.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::learning {

// The question paper, or with `answer_key` the answer key; `stored_mark` is
// the learner's kept mark in that module, when there is one.
documents::A4Document quiz_paper(const modules::ModuleDef& module, std::string_view learner,
                                 const documents::Structure& structure, std::string_view today,
                                 documents::Orientation orientation, bool answer_key,
                                 std::optional<int> stored_mark, std::string_view app_name);
// "sujet-module1-slv.pdf" or "corrige-module1-slv.pdf".
std::string quiz_paper_file_name(std::string_view module_id, bool answer_key);

// Everything written on a certificate or a diploma; the three renderings
// (viewer, PDF, print page) word the body differently.
struct CertificateTexts {
  std::string titre;
  std::string reference;
  std::string apprenant;
  std::string date_reussite;
  std::string date_delivrance;
  std::string corps_visionneuse;
  std::string corps_pdf;
  std::string corps_impression;
  std::vector<std::pair<std::string, std::string>> tableau;  // label, value
  std::string nom_fichier;

  bool operator==(const CertificateTexts&) const = default;
};

struct AppIdentity {
  std::string nom;
  std::string version;
};

// A module's certificate from the learner's kept result (today's date and the
// module's bare reference stand in for what it lacks).
CertificateTexts certificate_texts(const modules::ModuleDef& module, std::string_view learner,
                                   const std::optional<TrainingResult>& stored,
                                   std::string_view today, const AppIdentity& app);
// The diploma: dated today, with a new reference from `now_ms` at each opening.
CertificateTexts diploma_texts(std::string_view learner, std::string_view today, long long now_ms,
                               const AppIdentity& app);

}  // namespace solvane::learning
