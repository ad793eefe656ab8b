/*
 * Turns quiz questions and training results into printable texts: a question paper or its answer
 * key as an A4 document, its file name, a module certificate and an end-of-course diploma.
 * quiz_paper rebuilds the module's questions through quiz_questions, so paper, key and grading
 * share the same options and right answers. Certificates take their reference, mark and dates from
 * the stored result written by grading, with fallbacks when none is given. Certificate and diploma
 * texts each carry three wordings, for the viewer, the PDF and the printout.
 */
#include "solvane/learning/training_documents.hpp"

namespace solvane::learning {
namespace {

using documents::A4Document;
using documents::Frame;
using documents::Section;

// Numbers the question from 1 out of a fixed 5, e.g. index 2 gives Question 3/5.
std::string question_title(std::size_t i, const QuizQuestion& q) {
  return "Question " + std::to_string(i + 1) + "/5 — " + q.question;
}

std::string mark_text(int mark) { return std::to_string(mark) + "/20"; }

}  // namespace

// Adds one section of instructions or recap, then one section per question, so five questions give
// six sections.
A4Document quiz_paper(const modules::ModuleDef& module, std::string_view learner,
                      const documents::Structure& structure, std::string_view today,
                      documents::Orientation orientation, bool answer_key,
                      std::optional<int> stored_mark, std::string_view app_name) {
  const std::string module_upper = module_code(module.id);
  const std::string subject = module.nom + " (" + module.objet_central + ").";
  A4Document doc;
  doc.titre =
      (answer_key ? "Corrigé officiel d'évaluation — " : "Sujet d'évaluation officielle — ") +
      module.nom;
  doc.sous_titre = std::string(app_name) + " · Formation hors ligne certifiante";
  // The reference carries only the module code, e.g. SUJ-SLV-MODULE3, with no timestamp, so every
  // paper for a module shares it.
  doc.reference = (answer_key ? "CORR-SLV-" : "SUJ-SLV-") + module_upper;
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = false;
  doc.orientation = orientation;
  // Without a stored mark the recap shows the pass mark itself, which the tests read as 14/20.
  if (answer_key) {
    doc.sections.push_back(
        {"Rappel pédagogique & barème (/20)",
         {"Apprenant : " + std::string(learner) + " · Module évalué : " + subject,
          "Note validée : " + mark_text(stored_mark.value_or(kPassMark)) +
              " (seuil officiel : 14/20 — 4 points par bonne réponse)."},
         {},
         Frame::Simple});
  } else {
    doc.sections.push_back(
        {"Consignes de l'évaluation (/20)",
         {"Apprenant : " + std::string(learner) + " · Module : " + subject,
          "Cochez une seule réponse par question (5 questions × 4 points = 20 points, seuil de "
          "réussite : 14/20)."},
         {},
         Frame::Simple});
  }
  const auto questions = quiz_questions(module);
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const QuizQuestion& q = questions[i];
    Section s{question_title(i, q), {}, {}, Frame::None};
    for (std::size_t k = 0; k < q.options.size(); ++k) {
      // On the key the right option is ticked [X]; on the paper every option gets an empty box, so
      // the right place is not revealed.
      s.points.push_back((answer_key && k == q.correcte ? "[X] " : "[ ] ") + q.options[k]);
    }
    // Only the key gets the right answer, the explanation and the Juridique frame; on the paper
    // these stay empty and unframed.
    if (answer_key) {
      s.paragraphes = {"Bonne réponse : " + q.options[q.correcte],
                       "Explication : " + q.explication};
      s.encadre = Frame::Juridique;
    }
    doc.sections.push_back(std::move(s));
  }
  return doc;
}

// E.g. module3 gives sujet-module3-slv.pdf or corrige-module3-slv.pdf.
std::string quiz_paper_file_name(std::string_view module_id, bool answer_key) {
  return std::string(answer_key ? "corrige-" : "sujet-") + std::string(module_id) + "-slv.pdf";
}

// Uses the stored result when there is one. Without it the mark reads 0/20, the reference is
// CERT-SLV plus the module code with no digits, and both dates are today.
CertificateTexts certificate_texts(const modules::ModuleDef& module, std::string_view learner,
                                   const std::optional<TrainingResult>& stored,
                                   std::string_view today, const AppIdentity& app) {
  const int mark = stored ? stored->note : 0;
  const std::string who(learner);
  const std::string quoted_module = "« " + module.nom + " »";
  CertificateTexts t;
  t.titre = "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE";
  // A stored reference keeps the certificate number and file name equal to what grading issued,
  // e.g. CERT-SLV-MODULE1-0421.
  t.reference = stored && !stored->reference.empty() ? stored->reference
                                                     : "CERT-SLV-" + module_code(module.id);
  t.apprenant = who;
  t.date_reussite = stored && stored->date_reussite ? *stored->date_reussite : std::string(today);
  t.date_delivrance =
      stored && stored->date_delivrance ? *stored->date_delivrance : std::string(today);
  t.corps_visionneuse = "VELDOR certifie que " + who + " a réussi le module " + quoted_module +
                        " de " + app.nom + " avec la note vérifiée de " + mark_text(mark) + ".";
  // The PDF and printed bodies share this sentence; only the PDF adds the pass threshold.
  const std::string printed = "VELDOR certifie que " + who + " a réussi avec succès le module " +
                              quoted_module + " de la formation officielle à l'utilisation de " +
                              app.nom + ", avec la note vérifiée de " + mark_text(mark);
  t.corps_pdf = printed + " (seuil requis : 14/20).";
  t.corps_impression = printed + ".";
  t.tableau = {
      {"Application métier", app.nom + " (v" + app.version + ")"},
      {"Module validé", module.nom + " — Note " + mark_text(mark)},
      {"Date de réussite / Date de délivrance", t.date_reussite + " / " + t.date_delivrance}};
  t.nom_fichier = "Certificat-VELDOR-" + t.reference + ".pdf";
  return t;
}

// Reads no stored result: both dates are today, and the reference comes from the last four digits
// of now_ms, e.g. 1765432100007 gives DIPL-SLV-0007.
CertificateTexts diploma_texts(std::string_view learner, std::string_view today, long long now_ms,
                               const AppIdentity& app) {
  const std::string who(learner);
  CertificateTexts t;
  t.titre = "DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION";
  t.reference = "DIPL-SLV-" + last_four_digits(now_ms);
  t.apprenant = who;
  t.date_reussite = std::string(today);
  t.date_delivrance = std::string(today);
  t.corps_visionneuse = "VELDOR certifie que " + who +
                        " a réussi l'intégralité des 5 modules de formation officielle à "
                        "l'utilisation de " +
                        app.nom + ".";
  t.corps_pdf = "VELDOR certifie que " + who +
                " a complété et réussi avec succès l'ensemble des 5 modules de la formation "
                "officielle à l'utilisation de l'application métier " +
                app.nom + " (v" + app.version + ").";
  // The printed body equals the PDF one, unlike the certificate, whose printed body drops the
  // threshold.
  t.corps_impression = t.corps_pdf;
  t.tableau = {
      {"Application métier", app.nom + " (v" + app.version + ")"},
      {"Parcours validé", "Intégralité des 5 modules métier"},
      {"Date de réussite / Date de délivrance", t.date_reussite + " / " + t.date_delivrance}};
  t.nom_fichier = "Diplome-VELDOR-" + t.reference + ".pdf";
  return t;
}

}  // namespace solvane::learning
