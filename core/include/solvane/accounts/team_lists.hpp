// The owner's and the team server's account and invitation lists brought
// together, one rule for the desktop and the server: a phone brings what only
// a phone can change (the credentials of a first access, an invitation used
// or expired), the owner everything else, so an owner's decision is never undone.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace solvane::accounts {

using Json = nlohmann::ordered_json;

// The owner's accounts in the owner's order. An account the owner still shows
// at its first access, and that the server (same non-empty `id`) shows past
// it, takes the server's salt, PIN hash, password hash and first-access flag;
// every other field stays the owner's. Accounts only the server has are
// dropped. A list that is not an array counts as empty.
Json merge_team_accounts(const Json& owner_list, const Json& server_list);

// The owner's invitations in the owner's order, each taking the server's
// `statut` (same non-empty `code`) only when it is further along:
// active < reservee < expiree < consommee < annulee. An unknown statut never
// wins over anything.
Json merge_team_invitations(const Json& owner_list, const Json& server_list);

// True unless `expire_le_ms` is a whole positive number of milliseconds not
// before `now_ms`: a missing, unreadable or zero expiry counts as expired.
bool invitation_expired(const Json& invitation, std::int64_t now_ms);

}  // namespace solvane::accounts
