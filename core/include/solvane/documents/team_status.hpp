// The team status document: every account with its role, first access and
// status, and whether the local Wi-Fi server runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

struct TeamAccount {
  std::string identifiant;
  std::string nom_complet;
  std::string role;        // role key; "proprietaire" for the owner
  std::string role_label;  // as the team screen shows it
  bool actif = true;
  bool premier_acces = false;
};

// `server_address` is the team server's base address, empty when it is stopped.
A4Document team_status(const std::vector<TeamAccount>& accounts, std::string_view server_address,
                       const Structure& structure, std::string_view today, Orientation orientation);

}  // namespace solvane::documents
