/*
 * Checks the question paper against its answer key for one module, and the certificate and diploma
 * texts with and without a stored result. Expected strings are built from the module's own name
 * and object where possible.
 */
#include "solvane/learning/training_documents.hpp"

#include <gtest/gtest.h>

namespace solvane::learning {
namespace {

using documents::Frame;
using documents::Orientation;

const AppIdentity kApp{"VELDOR Solvane Pro", "2.1.0"};

TEST(LearningPapers, QuestionPaperAndAnswerKey) {
  const auto& m = modules::module_by_id("module3");
  // Empty structure and no stored mark, since the question paper never shows a mark.
  const auto paper = quiz_paper(m, "Awa Diallo", {}, "01/12/2026", Orientation::Landscape, false,
                                std::nullopt, kApp.nom);
  EXPECT_EQ(paper.titre, "Sujet d'évaluation officielle — " + m.nom);
  EXPECT_EQ(paper.sous_titre, "VELDOR Solvane Pro · Formation hors ligne certifiante");
  EXPECT_EQ(paper.reference, "SUJ-SLV-MODULE3");
  EXPECT_FALSE(paper.signable);
  EXPECT_EQ(paper.orientation, Orientation::Landscape);
  EXPECT_TRUE(paper.entetes.empty());
  // One instructions section plus five questions.
  ASSERT_EQ(paper.sections.size(), 6U);
  EXPECT_EQ(paper.sections[0].titre, "Consignes de l'évaluation (/20)");
  EXPECT_EQ(paper.sections[0].encadre, Frame::Simple);
  EXPECT_EQ(paper.sections[0].paragraphes[0],
            "Apprenant : Awa Diallo · Module : " + m.nom + " (" + m.objet_central + ").");
  // Section 3 holds the third question, because section 0 holds the instructions.
  EXPECT_EQ(paper.sections[3].titre,
            "Question 3/5 — Quel document officiel ce module permet-il d'éditer ?");
  EXPECT_TRUE(paper.sections[3].paragraphes.empty());
  EXPECT_EQ(paper.sections[3].points[0], "[ ] Aucun document");

  // The key gets a stored mark of 16, which its recap shows instead of the pass mark.
  const auto key =
      quiz_paper(m, "Awa Diallo", {}, "01/12/2026", Orientation::Portrait, true, 16, kApp.nom);
  EXPECT_EQ(key.titre, "Corrigé officiel d'évaluation — " + m.nom);
  EXPECT_EQ(key.reference, "CORR-SLV-MODULE3");
  EXPECT_EQ(key.sections[0].titre, "Rappel pédagogique & barème (/20)");
  EXPECT_EQ(key.sections[0].paragraphes[1],
            "Note validée : 16/20 (seuil officiel : 14/20 — 4 points par bonne réponse).");
  // q1's right option is index 0, the central object, so it alone carries the tick.
  const auto& q1 = key.sections[1];
  EXPECT_EQ(q1.encadre, Frame::Juridique);
  EXPECT_EQ(q1.paragraphes[0], "Bonne réponse : " + m.objet_central);
  EXPECT_EQ(q1.points,
            (std::vector<std::string>{"[X] " + m.objet_central, "[ ] Un compte cloud distant",
                                      "[ ] Un réglage d'imprimante système"}));
  // With no stored mark the recap falls back to the pass mark, 14/20.
  EXPECT_EQ(quiz_paper(m, "A", {}, "", Orientation::Portrait, true, std::nullopt, kApp.nom)
                .sections[0]
                .paragraphes[1],
            "Note validée : 14/20 (seuil officiel : 14/20 — 4 points par bonne réponse).");
  EXPECT_EQ(quiz_paper_file_name("module3", false), "sujet-module3-slv.pdf");
  EXPECT_EQ(quiz_paper_file_name("module3", true), "corrige-module3-slv.pdf");
}

TEST(LearningCertificate, TextsOfTheThreeRenderings) {
  const auto& m = modules::module_by_id("module1");
  // The stored dates and reference differ from the today argument, to show that the stored values
  // win.
  const TrainingResult stored{
      "Awa::module1",         "Awa", "module1", "reussi", 16, "02/12/2026", "02/12/2026",
      "CERT-SLV-MODULE1-0421"};
  const auto t = certificate_texts(m, "Awa", stored, "10/12/2026", kApp);
  EXPECT_EQ(t.reference, "CERT-SLV-MODULE1-0421");
  EXPECT_EQ(t.date_reussite, "02/12/2026");
  EXPECT_EQ(t.corps_visionneuse, "VELDOR certifie que Awa a réussi le module « " + m.nom +
                                     " » de VELDOR Solvane Pro avec la note vérifiée de 16/20.");
  EXPECT_EQ(t.corps_pdf, "VELDOR certifie que Awa a réussi avec succès le module « " + m.nom +
                             " » de la formation officielle à l'utilisation de VELDOR Solvane "
                             "Pro, avec la note vérifiée de 16/20 (seuil requis : 14/20).");
  EXPECT_EQ(t.corps_impression, "VELDOR certifie que Awa a réussi avec succès le module « " +
                                    m.nom +
                                    " » de la formation officielle à l'utilisation de VELDOR "
                                    "Solvane Pro, avec la note vérifiée de 16/20.");
  EXPECT_EQ(t.tableau[1],
            (std::pair<std::string, std::string>{"Module validé", m.nom + " — Note 16/20"}));
  EXPECT_EQ(t.tableau[2].second, "02/12/2026 / 02/12/2026");
  EXPECT_EQ(t.nom_fichier, "Certificat-VELDOR-CERT-SLV-MODULE1-0421.pdf");

  // Without a stored result the reference has no digit suffix and the dates fall back to today.
  const auto bare = certificate_texts(m, "Awa", std::nullopt, "10/12/2026", kApp);
  EXPECT_EQ(bare.reference, "CERT-SLV-MODULE1");
  EXPECT_EQ(bare.date_delivrance, "10/12/2026");

  // Timestamps ending in 0007 and 0912 give different references, since only the last four digits
  // are used.
  const auto d1 = diploma_texts("Awa", "10/12/2026", 1765432100007, kApp);
  const auto d2 = diploma_texts("Awa", "10/12/2026", 1765432100912, kApp);
  EXPECT_EQ(d1.reference, "DIPL-SLV-0007");
  EXPECT_NE(d1.reference, d2.reference);
  EXPECT_EQ(d1.titre, "DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION");
  EXPECT_EQ(d1.corps_pdf,
            "VELDOR certifie que Awa a complété et réussi avec succès l'ensemble des "
            "5 modules de la formation officielle à l'utilisation de l'application "
            "métier VELDOR Solvane Pro (v2.1.0).");
  EXPECT_EQ(d1.tableau[1].first, "Parcours validé");
  EXPECT_EQ(d1.nom_fichier, "Diplome-VELDOR-DIPL-SLV-0007.pdf");
}

}  // namespace
}  // namespace solvane::learning
