/*
 * Builds the team access report. The subtitle says whether the local Wi-Fi server runs and, if so,
 * at which address. Each account gives one row: identifier, full name, role label, first-access
 * state and active or revoked.
 */
#include "solvane/documents/team_status.hpp"

#include "solvane/documents/naming.hpp"

namespace solvane::documents {
namespace {

constexpr std::string_view kOwnerRole = "proprietaire";

// The owner role always shows a dash. Other accounts show whether their first access is still to
// be personalised.
std::string first_access(const TeamAccount& a) {
  if (a.role == kOwnerRole) return "—";
  return a.premier_acces ? "À personnaliser" : "Personnalisé";
}

}  // namespace

A4Document team_status(const std::vector<TeamAccount>& accounts, std::string_view server_address,
                       const Structure& structure, std::string_view today,
                       Orientation orientation) {
  A4Document doc;
  doc.titre = "État des accès d'équipe & partage Wi-Fi local";
  // An empty address is read as the server being stopped.
  doc.sous_titre = server_address.empty() ? std::string("Serveur Wi-Fi local arrêté")
                                          : "Serveur Wi-Fi actif : " + std::string(server_address);
  doc.reference = report_reference(Report::Equipe);
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = true;
  doc.orientation = orientation;
  doc.entetes = {"Identifiant", "Nom complet", "Rôle", "Premier accès", "Statut"};
  doc.alignements = {HAlign::Left, HAlign::Left, HAlign::Center, HAlign::Center, HAlign::Center};
  for (const TeamAccount& a : accounts) {
    doc.lignes.push_back({a.identifiant, a.nom_complet, a.role_label, first_access(a),
                          a.actif ? "Actif" : "Révoqué"});
  }
  return doc;
}

}  // namespace solvane::documents
