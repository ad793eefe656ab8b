/*
 * Maps a field key to a fixed short label through a constant table of key/label pairs.
 * dictionary_label lowers the incoming key with text::to_lower and scans the table in order for an
 * exact match. It returns the label as a view into static storage, or nothing when the key is
 * absent. Several keys share one label, so different spellings of the same field display alike.
 */
#include "modules/label_dictionary.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "solvane/text.hpp"

namespace solvane::modules::labels {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Keys are stored in lower case because only the incoming key is lowered; an entry with a capital
// letter could never match. The array size must equal the number of entries written here, 72.
constexpr std::array<Entry, 72> kDictionary = {{
    {"contrib_cat_c", "Cat. C"},
    {"contribution_cat_c", "Cat. C"},
    {"plafond_cat_c", "Cat. C"},
    {"cat_c_fcfa", "Cat. C"},
    {"contrib_cat_b", "Cat. B"},
    {"contribution_cat_b", "Cat. B"},
    {"plafond_cat_b", "Cat. B"},
    {"cat_b_fcfa", "Cat. B"},
    {"contrib_cat_a", "Cat. A"},
    {"contribution_cat_a", "Cat. A"},
    {"plafond_cat_a", "Cat. A"},
    {"cat_a_fcfa", "Cat. A"},
    {"conditions_particulieres", "Conditions particulières"},
    {"jours_reserves", "Jours réservés"},
    {"jours_reserves_proprietaire", "Jours réservés"},
    {"jours_proprietaire", "Jours réservés"},
    {"duree_preacquisition_mois", "Préacquisition (mois)"},
    {"preacquisition_mois", "Préacquisition (mois)"},
    {"mois_preacquisition", "Préacquisition (mois)"},
    {"plafond_reparation", "Réparations"},
    {"reparations_charge", "Réparations"},
    {"prise_en_charge_reparations", "Réparations"},
    {"date_signalement", "Date signalement"},
    {"date_accident", "Date accident"},
    {"part_proprietaire_pct", "% Propriétaire"},
    {"pct_proprietaire", "% Propriétaire"},
    {"part_conducteur_pct", "% Chauffeur"},
    {"part_chauffeur_pct", "% Chauffeur"},
    {"pct_chauffeur", "% Chauffeur"},
    {"part_controleur_pct", "% Contrôleur"},
    {"pct_controleur", "% Contrôleur"},
    {"part_proprietaire_montant", "Part propriétaire"},
    {"part_proprietaire", "Part propriétaire"},
    {"part_conducteur_montant", "Part chauffeur"},
    {"part_chauffeur_montant", "Part chauffeur"},
    {"part_conducteur", "Part chauffeur"},
    {"part_controleur_montant", "Part contrôleur"},
    {"part_controleur", "Part contrôleur"},
    {"kilometrage", "Kilométrage (km)"},
    {"kilometrage_actuel", "Kilométrage (km)"},
    {"kilometrage_depart", "Km départ"},
    {"kilometrage_retour", "Km retour"},
    {"montant_versement_ref", "Versement réf."},
    {"moyenne_indicative", "Moyenne indic."},
    {"recette_declaree", "Recette déclarée"},
    {"charges_deductibles", "Charges déduct."},
    {"cout_pieces", "Pièces détachées"},
    {"cout_main_oeuvre", "Main-d'œuvre"},
    {"cout_total", "Coût total"},
    {"reference_facture", "N° facture / bon"},
    {"reference_versement", "Réf. versement"},
    {"reference_dossier", "Réf. dossier"},
    {"numero_interne", "N° interne"},
    {"numero_contrat", "N° contrat"},
    {"numero_chassis", "N° châssis"},
    {"permis_numero", "N° permis"},
    {"date_expiration_assurance", "Fin assurance"},
    {"date_visite_technique", "Fin visite tech."},
    {"date_acquisition", "Date d'achat"},
    {"valeur_acquisition", "Valeur d'achat"},
    {"telephone_conducteur", "Tél. WhatsApp"},
    {"etat_technique", "État technique"},
    {"categorie_vehicule", "Catégorie"},
    {"mode_calcul", "Modalité financière"},
    {"compte_affectation", "Compte affecté"},
    {"periode_concernee", "Période couverte"},
    {"date_versement", "Date versement"},
    {"date_enregistrement", "Date saisie"},
    {"type_intervention", "Intervention"},
    {"urgence", "Urgence"},
    {"nature_piece", "Justificatif"},
    {"categorie_provisoire", "Catégorie retenue"},
}};

}  // namespace

// One lowered copy is allocated per call; the returned view points into the static table, so it
// stays valid for the whole run.
std::optional<std::string_view> dictionary_label(std::string_view key) {
  // Example: "Date_Versement" lowers to "date_versement", which finds "Date versement"; a key that
  // only differs by case is treated as the same key.
  const std::string lower = text::to_lower(key);
  const auto* found = std::find_if(kDictionary.begin(), kDictionary.end(),
                                   [&](const Entry& entry) { return entry.first == lower; });
  // A miss is returned as nullopt rather than an empty label, so callers can fall back to another
  // way of shortening.
  if (found == kDictionary.end()) return std::nullopt;
  return found->second;
}

}  // namespace solvane::modules::labels
