/*
 * Reconciles the owner's copy of team accounts and invitations with the team server's copy, and
 * judges whether an invitation has expired. Both merges walk the owner's list in its order, keep
 * every element, even ones that are not objects, and look up a server entry by a non-empty string
 * id or code. From a matched server entry they take only a narrow change: the credentials of a
 * first access that ended there, or an invitation status further along a fixed sequence. The
 * lookups return null on any JSON shape they do not expect instead of throwing.
 */
#include "solvane/accounts/team_lists.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace solvane::accounts {
namespace {

// The four fields are replaced as one set from the server's account, so after a merge none of them
// is left over from the owner's copy.
constexpr std::array<std::string_view, 4> kFirstAccessFields = {
    "sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex", "premier_acces"};
// Each step an invitation can only move forward through.
constexpr std::array<std::string_view, 5> kStatusOrder = {"active", "reservee", "expiree",
                                                          "consommee", "annulee"};

// Null when the value is not an object or lacks the key, so callers can probe any JSON without
// checks.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The member as a non-empty string, else nothing.
const Json* key_of(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) {
    return nullptr;
  }
  return value;
}

// Returns the first element whose key equals `wanted`; a later duplicate on the server is never
// seen, and an element without that key is skipped.
const Json* find_by(const Json& list, std::string_view key, const Json& wanted) {
  if (!list.is_array()) return nullptr;
  for (const Json& candidate : list) {
    const Json* value = key_of(candidate, key);
    if (value != nullptr && *value == wanted) return &candidate;
  }
  return nullptr;
}

// Requires a real JSON boolean: the string "true", null or a missing member never match either
// value.
bool is_bool(const Json& object, std::string_view key, bool wanted) {
  const Json* value = member(object, key);
  return value != nullptr && value->is_boolean() && value->get<bool>() == wanted;
}

// A missing, non-string or unlisted status has no rank, which makes the invitation merge keep the
// owner's entry as it is.
std::optional<std::size_t> status_rank(const Json& invitation) {
  const Json* statut = member(invitation, "statut");
  if (statut == nullptr || !statut->is_string()) return std::nullopt;
  for (std::size_t rank = 0; rank < kStatusOrder.size(); ++rank) {
    if (statut->get_ref<const std::string&>() == kStatusOrder[rank]) return rank;
  }
  return std::nullopt;
}

}  // namespace

Json merge_team_accounts(const Json& owner_list, const Json& server_list) {
  Json merged = Json::array();
  if (!owner_list.is_array()) return merged;
  for (const Json& account : owner_list) {
    const Json* id = key_of(account, "id");
    const Json* on_server = id != nullptr ? find_by(server_list, "id", *id) : nullptr;
    // Only a phone ends a first access; an owner who starts one again is not overruled.
    if (on_server == nullptr || !is_bool(account, "premier_acces", true) ||
        !is_bool(*on_server, "premier_acces", false)) {
      merged.push_back(account);
      continue;
    }
    Json taken = account;
    for (const std::string_view field : kFirstAccessFields) {
      // A field present on the server is copied as it stands, whatever its type.
      if (const Json* value = member(*on_server, field)) {
        taken[std::string(field)] = *value;
      } else {
        // A field the server lacks is removed, not kept from the owner's copy.
        taken.erase(std::string(field));
      }
    }
    merged.push_back(std::move(taken));
  }
  return merged;
}

Json merge_team_invitations(const Json& owner_list, const Json& server_list) {
  Json merged = Json::array();
  if (!owner_list.is_array()) return merged;
  for (const Json& invitation : owner_list) {
    const Json* code = key_of(invitation, "code");
    const Json* on_server = code != nullptr ? find_by(server_list, "code", *code) : nullptr;
    const std::optional<std::size_t> owner_rank = status_rank(invitation);
    const std::optional<std::size_t> server_rank =
        on_server != nullptr ? status_rank(*on_server) : std::nullopt;
    // The server's status wins only when strictly further along: owner "active" (rank 0) with
    // server "consommee" (rank 3) gives "consommee", while owner "annulee" (rank 4) is never
    // replaced.
    if (!owner_rank || !server_rank || *server_rank <= *owner_rank) {
      merged.push_back(invitation);
      continue;
    }
    Json taken = invitation;
    // Only the status is taken; every other member, the expiry included, stays the owner's.
    taken["statut"] = *member(*on_server, "statut");
    merged.push_back(std::move(taken));
  }
  return merged;
}

// Missing, non-numeric, zero or negative expiry counts as expired, and an expiry equal to now_ms
// is still valid because the test is strictly less than.
bool invitation_expired(const Json& invitation, std::int64_t now_ms) {
  const Json* expiry = member(invitation, "expire_le_ms");
  if (expiry == nullptr || !expiry->is_number()) return true;
  if (expiry->is_number_unsigned()) {
    const auto value = expiry->get<std::uint64_t>();
    // An unsigned value beyond the int64 range is treated as never expiring instead of being
    // narrowed.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    return value == 0 || static_cast<std::int64_t>(value) < now_ms;
  }
  if (expiry->is_number_integer()) {
    const auto value = expiry->get<std::int64_t>();
    return value <= 0 || value < now_ms;
  }
  const double value = expiry->get<double>();
  // A double is expired when it is NaN, infinite, fractional or not positive; a large whole one
  // such as 1e300 is not.
  if (!std::isfinite(value) || std::floor(value) != value || value <= 0) return true;
  return value < static_cast<double>(now_ms);
}

}  // namespace solvane::accounts
