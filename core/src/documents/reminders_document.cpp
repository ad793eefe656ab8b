/*
 * Builds the A4 statement of reminders from already computed DuesReminders. It fills the header
 * fields and a summary card. It then adds either one table row per debtor with a grand total and
 * the amount in words, or, when nothing is owed, a single explanatory paragraph. Records set aside
 * with a reason get their own list section. reminder_sender builds the sender block given to
 * modules::dues_reminders, and reminders_file_name names the exported PDF.
 */
#include "solvane/documents/reminders_document.hpp"

#include "solvane/documents/naming.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

// Placeholder for a line that has no oldest date or no months.
constexpr std::string_view kNoDate = "—";
constexpr std::string_view kNothingOwed = "Aucun impayé à relancer : tous les dossiers sont à jour.";

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  // Joins with ", " and no leading separator; an empty list gives an empty string.
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

// Title and name are joined, then trimmed, so an empty title gives "Nzaba" rather than " Nzaba".
modules::ReminderSender reminder_sender(const Structure& structure) {
  return {.organisation = structure.nom_organisme,
          .fonction = structure.signataire_fonction,
          .signataire = std::string(
              text::trim(structure.signataire_titre + " " + structure.signataire_nom))};
}

A4Document reminders_document(const modules::DuesReminders& reminders, const Structure& structure,
                              std::string_view currency, std::string_view today,
                              Orientation orientation) {
  A4Document doc;
  doc.titre = "État des relances — " + structure.nom_organisme;
  doc.sous_titre = "Cotisations Ménages & Caisse du Quartier · Restes à recouvrer";
  // The shared prefix follows "REL-", giving "REL-SLV" in the tests.
  doc.reference = "REL-" + std::string(kDocumentPrefix);
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.orientation = orientation;
  doc.signable = true;
  // The card counts lignes (debtors) apart from dossiers (unpaid records), because one debtor can
  // carry several dossiers.
  doc.paires_fiche = {
      {.libelle = "Entreprise / Structure", .valeur = structure.nom_organisme},
      {.libelle = "Ménages ou tiers à relancer", .valeur = std::to_string(reminders.lignes.size())},
      {.libelle = "Dossiers impayés", .valeur = std::to_string(reminders.dossiers)},
      {.libelle = "Total à recouvrer",
       .valeur = modules::format_amount(reminders.total, currency),
       .est_montant = true},
  };
  // In this branch headers, rows, totals and the amount in words all stay unset, and only the
  // paragraph is written.
  if (reminders.lignes.empty()) {
    doc.sections.push_back({.titre = "Relances", .paragraphes = {std::string(kNothingOwed)}});
  } else {
    doc.entetes = {"Ménage, parcelle ou tiers", "Dossiers", "Plus ancienne date",
                   "Mois concernés", "Reste à recouvrer"};
    doc.alignements = {HAlign::Left, HAlign::Right, HAlign::Center, HAlign::Left, HAlign::Right};
    for (const auto& l : reminders.lignes) {
      doc.lignes.push_back({l.tiers, std::to_string(l.dossiers),
                            l.date_ancienne.empty() ? std::string(kNoDate) : l.date_ancienne,
                            l.mois.empty() ? std::string(kNoDate) : joined(l.mois),
                            modules::format_amount(l.total, currency)});
    }
    // The totals row sums dossiers and amount and leaves the date and month columns empty. For
    // example, 55 000 + 4 000 gives "59 000 FCFA".
    doc.ligne_totaux =
        std::vector<std::string>{"TOTAL GÉNÉRAL", std::to_string(reminders.dossiers), "", "",
                                 modules::format_amount(reminders.total, currency)};
    doc.mention_somme_en_lettres = modules::amount_in_words(reminders.total, currency);
  }
  // Checked apart from the branch above, so set-aside records appear even when nothing is owed,
  // after the "Relances" section. Each point reads "reference : raison".
  if (!reminders.ecartes.empty()) {
    Section set_aside{.titre = "Dossiers non pris en compte (montant à corriger)"};
    for (const auto& e : reminders.ecartes) set_aside.points.push_back(e.reference + " : " + e.raison);
    doc.sections.push_back(std::move(set_aside));
  }
  return doc;
}

// For portrait this gives "Relances-slv-portrait.pdf".
std::string reminders_file_name(Orientation orientation) {
  return "Relances-" + text::to_lower(kDocumentPrefix) + "-" + std::string(key_of(orientation)) +
         ".pdf";
}

}  // namespace solvane::documents
