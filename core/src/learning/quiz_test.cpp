/*
 * Checks the generated questions for the five catalogue modules, the fallbacks for field label and
 * document name, and how grading merges successive attempts. Each grading call passes the previous
 * call's result as the stored one. The test thus walks one learner through failing, passing,
 * improving and then doing worse.
 */
#include "solvane/learning/quiz.hpp"

#include <gtest/gtest.h>

namespace solvane::learning {
namespace {

using modules::FieldDef;
using modules::ModuleDef;
using Answers = std::vector<std::optional<std::size_t>>;

// Builds a module holding only the given fields and documents, to exercise the label and document
// fallbacks.
ModuleDef bare_module(std::vector<FieldDef> fields, std::vector<modules::DocumentDef> docs) {
  ModuleDef m;
  m.id = "module9";
  m.nom = "Registre d'essai";
  m.objet_central = "Fiche d'essai";
  m.champs = std::move(fields);
  m.documents = std::move(docs);
  return m;
}

TEST(LearningQuiz, QuestionsOfEveryModuleNameItsObjectFieldAndDocument) {
  const struct {
    const char* module;
    const char* question;
    const char* object;
    const char* field;  // the first required field
    const char* document;
  } cases[] = {
      {"module1", "Quel objet métier principal gère le module « Ménages, Parcelles & Adhérents » ?",
       "Ménage ou adhérent", "N° parcelle / carte",
       "Fiche d'adhésion de parcelle et registre officiel des résidents du quartier A4"},
      {"module2",
       "Quel objet métier principal gère le module « Salubrité, Travaux Citoyens & Cadre de Vie » ?",
       "Opération citoyenne", "Réf. journée citoyenne",
       "Compte-rendu d'opération citoyenne de propreté et d'assainissement A4"},
      {"module3",
       "Quel objet métier principal gère le module « Veille Sécurité, Éclairage & Médiation » ?",
       "Dossier veille ou médiation", "N° registre veille",
       "Procès-verbal de médiation amiable ou fiche de veille citoyenne du quartier A4"},
      {"module4",
       "Quel objet métier principal gère le module « Fêtes de Solidarité, Entraide & Matériel » ?",
       "Action sociale ou matériel", "Réf. entraide / prêt",
       "Attestation d'entraide fraternelle et bon de prêt du matériel commun A4"},
      {"module5",
       "Quel objet métier principal gère le module « Cotisations Ménages & Caisse du Quartier » ?",
       "Cotisation ou dépense", "N° reçu / pièce",
       "Quittance officielle de cotisation et état financier de l'association de quartier A4"},
  };
  // Each case checks q1's wording and the options at the known right places: the central object at
  // index 0 of q1, the field at index 1 of q2 and the document at index 1 of q3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const auto qs = quiz_questions(modules::module_by_id(c.module));
    ASSERT_EQ(qs.size(), 5U);
    EXPECT_EQ(qs[0].question, c.question);
    EXPECT_EQ(qs[0].options[0], c.object);
    EXPECT_EQ(qs[1].options[1], c.field);
    EXPECT_EQ(qs[2].options[1], c.document);
    // The right option's place is the same in every module's paper.
    const std::vector<std::size_t> correct = {0, 1, 1, 0, 1};
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(qs[i].id, "q" + std::to_string(i + 1));
      EXPECT_EQ(qs[i].options.size(), 3U);
      EXPECT_EQ(qs[i].correcte, correct[i]);
    }
  }
  const auto qs = quiz_questions(modules::module_by_id("module5"));
  EXPECT_EQ(qs[0].explication,
            "Le module « Cotisations Ménages & Caisse du Quartier » est dédié à la gestion "
            "complète de « Cotisation ou dépense » sur votre appareil.");
  EXPECT_EQ(qs[2].explication,
            "Chaque fiche ou liste permet d'éditer, d'imprimer et d'enregistrer en PDF A4 « "
            "Quittance officielle de cotisation et état financier de l'association de quartier "
            "A4 ».");
}

// In the first case a required field later in the list wins over an optional first one. With no
// required field the first field is used, and with no fields the label is Référence. Without
// documents the name is built from the module name.
TEST(LearningQuiz, FieldAndDocumentFallBacks) {
  FieldDef optional_first{.cle = "a", .libelle = "Nom du lieu"};
  FieldDef required_second{.cle = "b", .libelle = "Date du jour", .obligatoire = true};
  const struct {
    std::vector<FieldDef> fields;
    std::vector<modules::DocumentDef> docs;
    std::string field;
    std::string document;
  } cases[] = {
      {{optional_first, required_second}, {{"d", "Reçu A4"}}, "Date du jour", "Reçu A4"},
      {{optional_first}, {}, "Nom du lieu", "Document Registre d'essai A4"},
      {{}, {}, "Référence", "Document Registre d'essai A4"},
  };
  for (const auto& c : cases) {
    const ModuleDef m = bare_module(c.fields, c.docs);
    const auto qs = quiz_questions(m);
    EXPECT_EQ(qs[1].options,
              (std::vector<std::string>{"Clé API distante", c.field, "Mot de passe serveur"}));
    EXPECT_EQ(
        qs[1].explication,
        "Le champ « " + c.field + " » fait partie des informations métier saisies dans ce module.");
    EXPECT_EQ(qs[2].options[1], c.document);
  }
}

TEST(LearningQuiz, GradingKeepsBestMarkFirstReferenceAndFirstDates) {
  const ModuleDef& m = modules::module_by_id("module2");
  // Against the right options 0,1,1,0,1: three matches q1 to q3 (12/20), four misses only q5
  // (16/20), all matches every one (20/20) and two matches q1 and q2 (8/20).
  const Answers three = {0, 1, 1, 2, 0};
  const Answers four = {0, 1, 1, 0, 0};
  const Answers all = {0, 1, 1, 0, 1};
  const Answers two = {0, 1, 0, 1, 0};

  // Nothing is stored, so the reference comes from the timestamp, whose last four digits are 9876;
  // no dates are set at 12/20.
  const auto first =
      grade_evaluation(m, three, std::nullopt, "Awa Diallo", "01/12/2026", 1765432109876);
  ASSERT_TRUE(first.complete);
  EXPECT_EQ(first.note, 12);
  EXPECT_EQ(first.message,
            "Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le sujet ou le "
            "guide et réessayez.");
  EXPECT_EQ(first.resultat,
            (TrainingResult{"Awa Diallo::module2", "Awa Diallo", "module2", "en_cours", 12,
                            std::nullopt, std::nullopt, "CERT-SLV-MODULE2-9876"}));

  // This timestamp would give 0001, but the first attempt's reference is kept; both dates take
  // this day, the first passing one.
  const auto pass =
      grade_evaluation(m, four, first.resultat, "Awa Diallo", "03/12/2026", 1765432100001);
  EXPECT_EQ(pass.note, 16);
  EXPECT_TRUE(pass.reussie);
  EXPECT_EQ(pass.message,
            "Évaluation réussie pour « Salubrité, Travaux Citoyens & Cadre de Vie » : 16/20 (4/5 "
            "bonnes réponses). Certificat et corrigé officiels débloqués !");
  EXPECT_EQ(pass.resultat.etat, "reussi");
  EXPECT_EQ(pass.resultat.reference, "CERT-SLV-MODULE2-9876");
  EXPECT_EQ(pass.resultat.date_reussite, "03/12/2026");
  EXPECT_EQ(pass.resultat.date_delivrance, "03/12/2026");

  // The later day does not replace the pass date already stored.
  const auto full = grade_evaluation(m, all, pass.resultat, "Awa Diallo", "05/12/2026", 1);
  EXPECT_EQ(full.resultat.note, 20);
  EXPECT_EQ(full.resultat.date_reussite, "03/12/2026");

  // This attempt fails at 8, but the kept result stays at 20 and reussi, with the same reference
  // and dates.
  const auto worse = grade_evaluation(m, two, full.resultat, "Awa Diallo", "09/12/2026", 2);
  EXPECT_EQ(worse.note, 8);
  EXPECT_FALSE(worse.reussie);
  EXPECT_EQ(worse.resultat.note, 20);
  EXPECT_EQ(worse.resultat.etat, "reussi");
  EXPECT_EQ(worse.resultat.reference, "CERT-SLV-MODULE2-9876");
  EXPECT_EQ(worse.resultat.date_delivrance, "03/12/2026");
}

TEST(LearningQuiz, AnUnansweredQuestionBlocksTheCorrection) {
  const ModuleDef& m = modules::module_by_id("module1");
  // Empty answers, only four answers, and five answers with a gap in second place all block
  // grading.
  for (const Answers& answers :
       {Answers{}, Answers{0, 1, 1, 0}, Answers{0, std::nullopt, 1, 0, 1}}) {
    const auto e = grade_evaluation(m, answers, std::nullopt, "Awa", "01/12/2026", 5);
    EXPECT_FALSE(e.complete);
    EXPECT_EQ(e.message,
              "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.");
  }
}

// 1765432100042 keeps 0042, showing the zero padding of the last four digits.
TEST(LearningQuiz, ReferenceUsesTheLastFourDigits) {
  EXPECT_EQ(certificate_reference("module5", 1765432100042), "CERT-SLV-MODULE5-0042");
  EXPECT_EQ(training_result_id("Awa Diallo", "module5"), "Awa Diallo::module5");
}

}  // namespace
}  // namespace solvane::learning
