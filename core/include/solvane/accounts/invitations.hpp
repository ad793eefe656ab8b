// Team invitations: the six-digit code, the record, its check and the
// ready-made WhatsApp message. The caller passes the impure inputs (now, a
// random draw, the local time offset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solvane::accounts {

// An invitation is usable this long after its creation.
constexpr std::int64_t kInvitationLifetimeMs = 900'000;
// The stored list keeps the newest invitations only.
constexpr std::size_t kInvitationListLimit = 30;

struct Invitation {
  std::string code;
  std::string collaborateur_id;
  std::string identifiant;
  std::string nom_complet;
  std::string telephone_whatsapp;
  std::string lien_local;
  std::string cree_le;
  std::string expire_le;
  std::int64_t expire_le_ms = 0;
  std::string statut = "active";
};

struct Collaborator {
  std::string id;
  std::string identifiant;
  std::string nom_complet;
  std::string telephone_whatsapp;
};

// A 32-bit draw from a secure source, modulo 1 000 000, as six digits.
std::string generate_invitation_code(std::uint32_t random);

// The base address without its trailing "/", then the join path and the code.
std::string join_link(std::string_view base_address, std::string_view code);

Invitation create_invitation(const Collaborator& collaborator, std::string_view base_address,
                             std::int64_t now_ms, std::uint32_t random);

// The reason an invitation is refused, or nothing when it is valid.
std::optional<std::string> check_invitation(const Invitation& invitation,
                                            std::string_view typed_code, std::int64_t now_ms);

// The invitation at the front, the list cut to its limit. Members are kept as
// stored (the API passes JSON values, fields this version does not know included).
template <class T>
std::vector<T> with_invitation(std::vector<T> list, T invitation) {
  list.insert(list.begin(), std::move(invitation));
  if (list.size() > kInvitationListLimit) list.resize(kInvitationListLimit);
  return list;
}

// `local_offset_minutes` turns the expiry into the device's local time.
std::string build_invitation_message(std::string_view app_name, const Invitation& invitation,
                                     std::string_view wifi_name, std::string_view owner_name,
                                     int local_offset_minutes);

// UTC instants as the store writes them: AAAA-MM-JJTHH:MM:SS.mmmZ.
std::string iso_utc(std::int64_t ms);
std::optional<std::int64_t> parse_iso_utc(std::string_view text);

}  // namespace solvane::accounts
