/*
 * Checks both lookups against the table for each known role and for keys that must fall back: an
 * unknown role, the empty key, a capitalized key and one with a trailing space.
 */
#include "solvane/accounts/roles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace solvane::accounts {
namespace {

struct RoleCase {
  std::string role;
  Permissions permissions;
  std::string label;
};

TEST(Roles, PermissionTable) {
  const RoleCase cases[] = {
      // écrire, supprimer, équipe, paramètres, audit
      {"proprietaire", {true, true, true, true, true}, "Propriétaire"},
      {"gestionnaire", {true, true, false, false, true}, "Gestionnaire"},
      {"operateur", {true, false, false, false, false}, "Opérateur"},
      {"lecteur", {}, "Lecteur"},
      {"administrateur", {}, "Lecteur"},
      {"", {}, "Lecteur"},
      {"Proprietaire", {}, "Lecteur"},
      {"operateur ", {}, "Lecteur"},
  };
  for (const RoleCase& c : cases) {
    // Tags any failure inside the loop with the role string, so the failing case can be told
    // apart.
    SCOPED_TRACE(c.role);
    EXPECT_EQ(permissions_for_role(c.role), c.permissions);
    EXPECT_EQ(role_label(c.role), c.label);
  }
}

}  // namespace
}  // namespace solvane::accounts
