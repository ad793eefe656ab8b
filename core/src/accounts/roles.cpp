/*
 * Maps a role key to its permission set and display label through one fixed table of four roles,
 * matched by exact, case-sensitive key; any other key, including an empty one, gets no permissions
 * and the reader's label.
 */
#include "solvane/accounts/roles.hpp"

#include <array>

namespace solvane::accounts {
namespace {

struct Role {
  std::string_view key;
  std::string_view label;
  Permissions permissions;
};

// Flags are positional, in the member order of Permissions; the reader's empty braces give the
// default Permissions, the same value an unknown key returns.
constexpr std::array<Role, 4> kRoles = {{
    {"proprietaire", "Propriétaire", {true, true, true, true, true}},
    {"gestionnaire", "Gestionnaire", {true, true, false, false, true}},
    {"operateur", "Opérateur", {true, false, false, false, false}},
    {"lecteur", "Lecteur", {}},
}};

constexpr std::string_view kFallbackLabel = "Lecteur";

const Role* find_role(std::string_view key) {
  for (const Role& role : kRoles) {
    if (role.key == key) return &role;
  }
  return nullptr;
}

}  // namespace

Permissions permissions_for_role(std::string_view role) {
  const Role* found = find_role(role);
  return found != nullptr ? found->permissions : Permissions{};
}

std::string_view role_label(std::string_view role) {
  const Role* found = find_role(role);
  return found != nullptr ? found->label : kFallbackLabel;
}

}  // namespace solvane::accounts
