/*
 * Builds the offline help. help_required_labels picks the field labels that help text mentions.
 * help_module_card assembles a module's card: title, object, document, four steps and the button
 * label. user_guide produces an unsigned A4 guide with three fixed sections and then one section
 * per module. Both the card and the guide take the first entry of the module's documents list, or
 * a fallback name when the list is empty.
 */
#include "solvane/learning/help.hpp"

#include <algorithm>

namespace solvane::learning {
namespace {

// A card lists up to 4 labels when no field is required; a guide section lists up to 6.
constexpr std::size_t kStepFields = 4;
constexpr std::size_t kGuideFields = 6;

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// Takes labels in declaration order, up to count; a module with fewer fields gives fewer labels.
std::vector<std::string> first_labels(const modules::ModuleDef& module, std::size_t count) {
  std::vector<std::string> labels;
  for (const auto& f : module.champs) {
    if (labels.size() == count) break;
    labels.push_back(f.libelle);
  }
  return labels;
}

}  // namespace

std::vector<std::string> help_required_labels(const modules::ModuleDef& module) {
  std::vector<std::string> labels;
  for (const auto& f : module.champs) {
    if (f.obligatoire) labels.push_back(f.libelle);
  }
  // When no field is required, falls back to the first four labels, so step 2 is empty only for a
  // module with no fields.
  return labels.empty() ? first_labels(module, kStepFields) : labels;
}

HelpModuleCard help_module_card(const modules::ModuleDef& module) {
  HelpModuleCard card;
  card.titre = "Module : " + module.nom;
  card.objet = module.objet_central;
  card.document = module.documents.empty() ? "Document A4" : module.documents.front().nom;
  // Each step is a list of text runs; the runs marked true hold the button or field names.
  card.etapes = {
      {{"Touchez le bouton carré "},
       {"« + »", true},
       {" en haut à droite de la liste pour ouvrir le formulaire de création."}},
      {{"Renseignez les champs obligatoires : "},
       {joined(help_required_labels(module)), true},
       {"."}},
      {{"Ouvrez n'importe quelle ligne pour consulter la fiche complète, modifier, partager sur "
        "WhatsApp, afficher "},
       {"Aperçu & PDF A4", true},
       {" ou "},
       {"Imprimer", true},
       {"."}},
      {{"Utilisez "},
       {"Fiche vierge", true},
       {" en tête de liste pour imprimer un relevé papier à remplir sur le terrain puis reporter "
        "sans doublon, ou "},
       {"CSV", true},
       {" pour exporter / importer vos tableaux."}},
  };
  card.bouton = "Ouvrir " + module.nom;
  return card;
}

documents::A4Document user_guide(const std::vector<modules::ModuleDef>& modules,
                                 const documents::Structure& structure, std::string_view today,
                                 documents::Orientation orientation, const AppIdentity& app) {
  using documents::Frame;
  documents::A4Document doc;
  doc.titre = "Guide d'utilisation hors ligne — " + app.nom;
  doc.sous_titre = "Manuel pratique pas-à-pas · Version " + app.version;
  doc.reference = "AIDE-SLV";
  doc.date_document = std::string(today);
  doc.structure = structure;
  // Unlike the reports, the guide has no signature block.
  doc.signable = false;
  doc.orientation = orientation;
  // Three fixed sections, each with an empty third member and the Simple frame.
  doc.sections = {
      {"1. Travail 100 % hors ligne et données sur votre appareil",
       {"Toutes vos données dans " + app.nom +
            " sont enregistrées directement sur votre téléphone ou votre ordinateur.",
        "Aucune connexion Internet n'est demandée pour saisir vos fiches, rechercher, filtrer, "
        "calculer, imprimer ou enregistrer vos documents PDF et CSV."},
       {},
       Frame::Simple},
      {"2. Mises à jour ponctuelles, sans aucune perte de données",
       {"Aucune mise à jour ne se lance toute seule en arrière-plan. Ouvrez « Mises à jour & "
        "Nouveautés » quand vous le souhaitez pour lire le journal des améliorations en français "
        "clair ou vérifier si une nouvelle version certifiée est disponible.",
        "Avant chaque mise à jour, une sauvegarde locale automatique protège l'ensemble de vos "
        "fiches : vos registres restent intacts."},
       {},
       Frame::Simple},
      {"3. Sauvegardes chiffrées et verrouillage par code PIN",
       {"Dans Paramètres, exportez régulièrement une sauvegarde chiffrée protégée par votre phrase "
        "secrète. Verrouillez votre session en un geste avec le bouton cadenas en haut à droite."},
       {},
       Frame::Simple},
  };
  // One section per module, in the given order, with no frame. The document fallback here is
  // "Pièce A4", while the card's is "Document A4".
  for (const auto& m : modules) {
    const std::string document = m.documents.empty() ? "Pièce A4" : m.documents.front().nom;
    doc.sections.push_back(
        {"Module : " + m.nom + " (" + m.objet_central + ")",
         {"Document officiel associé : " + document + ".",
          "Champs principaux : " + joined(first_labels(m, kGuideFields)) + "."},
         {"Appuyez sur « + » pour créer un nouvel enregistrement.",
          "Ouvrez une ligne pour consulter la fiche complète, partager sur WhatsApp, afficher « "
          "Aperçu & PDF A4 » ou « Imprimer ».",
          "Utilisez « Fiche vierge » en tête de liste pour imprimer un relevé papier de terrain."},
         Frame::None});
  }
  return doc;
}

}  // namespace solvane::learning
