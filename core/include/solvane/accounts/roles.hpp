// Roles and the permission set each one grants: the one table that the
// screens (through the core) and the team server both read.
#pragma once

#include <string_view>

namespace solvane::accounts {

struct Permissions {
  bool peut_ecrire = false;            // create, edit, import records
  bool peut_supprimer = false;         // delete records
  bool peut_gerer_equipe = false;      // team screen
  bool peut_gerer_parametres = false;  // settings screen
  bool peut_voir_audit = false;        // audit journal screen

  bool operator==(const Permissions&) const = default;
};

// An unknown or empty role grants nothing: a damaged account must never gain rights.
Permissions permissions_for_role(std::string_view role);

// "Propriétaire", "Gestionnaire", "Opérateur" or "Lecteur"; anything else reads "Lecteur".
std::string_view role_label(std::string_view role);

}  // namespace solvane::accounts
