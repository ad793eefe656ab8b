/*
 * Runs team-member sessions on the main device. It looks up accounts in the JSON list
 * `state.comptes`, issues random hex bearer tokens, validates and revokes `Session` records, and
 * serves the info, salt, join, login and logout requests. A client reads its salt through
 * `handle_salt` or reserves an invitation through `handle_join`, then calls `handle_login`. Login
 * checks the PIN and password hashes, rotates credentials on first access, consumes the invitation
 * code, then trims and caps the account's sessions before adding the new one and saving. Later
 * requests go through `check_session`, which marks sessions revoked when they are expired, idle or
 * tied to an inactive account, and otherwise refreshes their activity time.
 */
#include "sessions.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "hash_compare.hpp"
#include "solvane/accounts/team_lists.hpp"
#include "unicode_lower.hpp"
#include "solvane/text.hpp"

namespace solvane::team_server {
namespace {

// 32 random bytes, written as 64 lowercase hex characters by `new_token`.
constexpr std::size_t kTokenBytes = 32;
// Counted in code points rather than bytes, so a label is never cut inside a multibyte character.
constexpr std::size_t kDeviceLabelMax = 80;
constexpr std::string_view kDefaultDeviceLabel = "Appareil collaborateur";
constexpr std::string_view kDefaultRole = "operateur";
constexpr std::string_view kDefaultStructureName = "Mon Entreprise";

// The first account whose identifiant matches, in list order.
Json* find_account(Json& comptes, std::string_view identifiant) {
  // Only the wanted side is trimmed; stored identifiants are lowercased but not trimmed, so `"
  // Alice "` finds a stored `"alice"` but a stored `"alice "` is never found.
  const std::string wanted = matching_key(identifiant);
  for (Json& account : comptes) {
    if (account.is_object() && unicode_lower(string_field(account, "identifiant")) == wanted) {
      return &account;
    }
  }
  return nullptr;
}

// Case-sensitive exact match on `id`; entries that are not objects are skipped.
Json* find_account_by_id(Json& comptes, std::string_view id) {
  for (Json& account : comptes) {
    if (account.is_object() && string_field(account, "id") == id) return &account;
  }
  return nullptr;
}

// Tries `collaborateur_id` first, compared as JSON values, so a numeric account id never equals a
// string reference. Failing that, it falls back to the invitation's `identifiant`, lowercased but
// not trimmed.
Json* account_for_invitation(Json& comptes, const Json& invitation) {
  const Json* collaborateur_id = find_member(invitation, "collaborateur_id");
  if (collaborateur_id != nullptr && collaborateur_id->is_string()) {
    for (Json& account : comptes) {
      const Json* id = find_member(account, "id");
      if (id != nullptr && *id == *collaborateur_id) return &account;
    }
  }
  const Json* identifiant = find_member(invitation, "identifiant");
  if (identifiant == nullptr || !identifiant->is_string()) return nullptr;
  const std::string wanted = unicode_lower(identifiant->get<std::string>());
  for (Json& account : comptes) {
    if (account.is_object() && unicode_lower(string_field(account, "identifiant")) == wanted) {
      return &account;
    }
  }
  return nullptr;
}

// A missing or empty role reads as `kDefaultRole`.
std::string role_of(const Json& account) {
  std::string role = string_field(account, "role");
  return role.empty() ? std::string(kDefaultRole) : role;
}

// Only a non-empty stored hash counts as a password; `handle_login` then requires it to match.
bool has_password(const Json& account) {
  return !string_field(account, "mot_de_passe_hash_hex").empty();
}

// Steps over `count` code points with `text::next_code_point` and keeps the bytes before the stop.
// For example, `"été"` with count 2 yields `"ét"`, which is four bytes. A shorter string is
// returned whole.
std::string first_code_points(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < s.size(); ++n) text::next_code_point(s, pos);
  return std::string(s.substr(0, pos));
}

// Each byte becomes two characters, high nibble first, so 0xA5 gives `"a5"`.
std::string new_token(const RandomSource& random) {
  std::array<std::uint8_t, kTokenBytes> bytes{};
  random(bytes);
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string token;
  token.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 0x0F];
  }
  return token;
}

std::int64_t idle_ms(const Session& session, std::int64_t now_ms) {
  // A last activity later than `now` counts as zero idle time instead of a negative value.
  return session.derniere_activite_ms > now_ms ? 0 : now_ms - session.derniere_activite_ms;
}

}  // namespace

std::string matching_key(std::string_view identifiant) {
  return unicode_lower(text::trim(identifiant));
}

// Returns the normalised identifiant only when an account carries it, and an empty string
// otherwise.
std::string known_login_identifiant(TeamState& state, const Json& body) {
  const std::string key = matching_key(string_field(body, "identifiant"));
  return find_account(state.comptes, key) != nullptr ? key : std::string();
}

Json to_json(const Session& session) {
  Json out = Json::object();
  out["token"] = session.token;
  out["compte_id"] = session.compte_id;
  out["identifiant"] = session.identifiant;
  out["nom_complet"] = session.nom_complet;
  out["role"] = session.role;
  out["device_label"] = session.device_label;
  out["cree_le_ms"] = session.cree_le_ms;
  out["derniere_activite_ms"] = session.derniere_activite_ms;
  out["expire_le_ms"] = session.expire_le_ms;
  out["revoquee"] = session.revoquee;
  return out;
}

// A session is active when it is not revoked, `now` is strictly before its expiry, and its idle
// time is at most `kSessionIdleMs`; exactly at the limit still counts.
bool session_active(const Session& session, std::int64_t now_ms) {
  return !session.revoquee && session.expire_le_ms > now_ms &&
         idle_ms(session, now_ms) <= kSessionIdleMs;
}

Json active_sessions_json(const TeamState& state, std::int64_t now_ms) {
  Json out = Json::array();
  for (const Session& session : state.sessions) {
    if (session_active(session, now_ms)) out.push_back(to_json(session));
  }
  return out;
}

// A copy with the salt and both hashes blanked. These keys are set even when the account lacks
// them, so the output always has them.
Json account_view(const Json& account) {
  Json view = account;
  view["sel_hex"] = "";
  view["pin_hash_hex"] = "";
  view["mot_de_passe_hash_hex"] = "";
  return view;
}

// Sessions that are already revoked are left untouched. The return value says whether anything
// changed, so a caller can decide whether to save.
bool end_sessions_without_active_account(TeamState& state) {
  bool ended = false;
  for (Session& session : state.sessions) {
    const Json* account = find_account_by_id(state.comptes, session.compte_id);
    if (!session.revoquee && (account == nullptr || !is_true(*account, "actif"))) {
      session.revoquee = true;
      ended = true;
    }
  }
  return ended;
}

void prune_sessions(TeamState& state, std::int64_t now_ms) {
  // Revoked sessions are not removed here, only old ones, so `check_session` can still report a
  // revocation until then.
  std::erase_if(state.sessions,
                [now_ms](const Session& session) {
                  // A day past its limit: until then its own refusal message is given.
                  return session.expire_le_ms + kSessionLifetimeMs < now_ms;
                });
}

// Ensures at most `kMaxSessionsPerAccount - 1` sessions remain for `compte_id`, leaving one slot
// for the session the caller adds next.
void make_room_for_session(TeamState& state, std::string_view compte_id, std::int64_t now_ms) {
  std::vector<std::size_t> held;
  for (std::size_t i = 0; i < state.sessions.size(); ++i) {
    if (state.sessions[i].compte_id == compte_id) held.push_back(i);
  }
  if (held.size() < kMaxSessionsPerAccount) return;
  // Ended ones first, then by age.
  std::stable_sort(held.begin(), held.end(), [&](std::size_t a, std::size_t b) {
    const Session& x = state.sessions[a];
    const Session& y = state.sessions[b];
    const bool x_active = session_active(x, now_ms);
    const bool y_active = session_active(y, now_ms);
    if (x_active != y_active) return !x_active;
    return x.cree_le_ms < y.cree_le_ms;
  });
  // Keeps in `held` only the sessions to drop. For example, with a maximum of 5 and 6 held, 6 - 4
  // = 2 are dropped; 4 remain, plus the new one makes 5.
  held.resize(held.size() - (kMaxSessionsPerAccount - 1));
  // Rebuilds the vector from a mask instead of erasing in place. Erasing would shift the indices
  // in `held`, and the rebuild keeps the other sessions in their order.
  std::vector<bool> forgotten(state.sessions.size(), false);
  for (const std::size_t i : held) forgotten[i] = true;
  std::vector<Session> kept;
  kept.reserve(state.sessions.size());
  for (std::size_t i = 0; i < state.sessions.size(); ++i) {
    if (!forgotten[i]) kept.push_back(std::move(state.sessions[i]));
  }
  state.sessions = std::move(kept);
}

void revoke_token(TeamState& state, std::string_view token) {
  // An empty token is ignored and empty stored tokens are skipped, so a blank value never revokes
  // anything; every matching session is revoked, not just the first.
  if (token.empty()) return;
  for (Session& session : state.sessions) {
    if (!session.token.empty() && hashes_equal(session.token, token)) session.revoquee = true;
  }
}

// The checks run in a fixed order so each failure gets its own message. Expiry, idleness and an
// inactive account mark the session revoked, so later calls report it as revoked. A missing
// account is refused without revoking.
SessionCheck check_session(Context& context, const std::optional<std::string>& bearer) {
  if (!bearer) return {.error = "Jeton de session manquant."};
  Session* session = nullptr;
  for (Session& candidate : context.state.sessions) {
    if (hashes_equal(candidate.token, *bearer)) {
      session = &candidate;
      break;
    }
  }
  if (session == nullptr) return {.error = "Session inconnue ou expirée."};
  if (session->revoquee) return {.error = "Session révoquée par le Propriétaire."};
  const std::int64_t now = context.now_ms;
  if (session->expire_le_ms < now) {
    session->revoquee = true;
    return {.error = "Session expirée (durée maximale de 24 heures atteinte)."};
  }
  if (idle_ms(*session, now) > kSessionIdleMs) {
    session->revoquee = true;
    return {.error = "Session expirée après 5 minutes d'inactivité."};
  }
  const Json* account = find_account_by_id(context.state.comptes, session->compte_id);
  if (account == nullptr) return {.error = "Compte collaborateur introuvable."};
  if (!is_true(*account, "actif")) {
    session->revoquee = true;
    return {.error = "Ce compte a été révoqué par le Propriétaire."};
  }
  // Refreshed only after every check passes, which gives a sliding idle window.
  session->derniere_activite_ms = now;
  return {.session = session, .account = *account};
}

Response handle_info(const Context& context) {
  const TeamState& state = context.state;
  const Json* name = find_member(state.structure, "nomOrganisme");
  Json body = Json::object();
  body["mode_principal"] = true;
  body["app_nom"] = state.app_nom;
  body["app_version"] = state.app_version;
  // Falls back to `kDefaultStructureName` when `nomOrganisme` is absent or is not a string.
  body["structure_nom"] =
      name != nullptr && name->is_string() ? name->get<std::string>() : kDefaultStructureName;
  body["revision"] = state.revision;
  return json_response(200, body);
}

Response handle_salt(const Context& context, const Request& request) {
  // `find_account` normalises the raw query value. The client gets the salt and flags it needs
  // before hashing its credentials for login.
  Json* account = find_account(context.state.comptes, query_value(request.query, "identifiant"));
  if (account == nullptr) {
    return error_response(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  }
  if (!is_true(*account, "actif")) {
    return error_response(403, "Ce compte a été révoqué par le Propriétaire.");
  }
  Json body = Json::object();
  body["ok"] = true;
  body["sel_hex"] = string_field(*account, "sel_hex");
  body["a_mot_de_passe"] = has_password(*account);
  body["premier_acces"] = is_true(*account, "premier_acces");
  return json_response(200, body);
}

Response handle_join(Context& context, const Json& body) {
  TeamState& state = context.state;
  // The trimmed code is compared exactly, against string codes only.
  const std::string code(text::trim(string_field(body, "code")));
  Json* invitation = nullptr;
  for (Json& candidate : state.invitations) {
    const Json* candidate_code = find_member(candidate, "code");
    if (candidate_code != nullptr && candidate_code->is_string() && *candidate_code == code) {
      invitation = &candidate;
      break;
    }
  }
  if (invitation == nullptr) {
    return error_response(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  const std::string statut = string_field(*invitation, "statut");
  if (statut == "consommee") return error_response(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return error_response(400, "Cette invitation a été annulée.");
  // The desktop's own rule: an expiry that cannot be read is no licence to join.
  if (accounts::invitation_expired(*invitation, context.now_ms)) {
    (*invitation)["statut"] = "expiree";
    return error_response(
        400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }
  const Json* account = account_for_invitation(state.comptes, *invitation);
  if (account == nullptr) return error_response(404, "Compte collaborateur associé introuvable.");
  if (!is_true(*account, "actif")) {
    return error_response(403, "Ce compte collaborateur a été révoqué.");
  }
  (*invitation)["statut"] = "reservee";

  Json answer = Json::object();
  answer["ok"] = true;
  answer["identifiant"] = string_field(*account, "identifiant");
  answer["nom_complet"] = string_field(*account, "nom_complet");
  answer["role"] = role_of(*account);
  answer["premier_acces"] = is_true(*account, "premier_acces");
  answer["a_mot_de_passe"] = has_password(*account);
  answer["sel_hex"] = string_field(*account, "sel_hex");
  return json_response(200, answer);
}

Response handle_login(Context& context, const Json& body) {
  TeamState& state = context.state;
  const std::string identifiant(text::trim(string_field(body, "identifiant")));
  const std::string code_invite(text::trim(string_field(body, "code_invite")));
  const std::string pin_hash = string_field(body, "pin_hash_hex");
  const std::string password_hash = string_field(body, "mot_de_passe_hash_hex");
  const Json* label = find_member(body, "device_label");
  const std::string device_label =
      label != nullptr && label->is_string()
          ? first_code_points(label->get<std::string>(), kDeviceLabelMax)
          : std::string(kDefaultDeviceLabel);

  Json* account = find_account(state.comptes, identifiant);
  if (account == nullptr)
    return error_response(401, "Identifiant introuvable sur l'appareil maître.");
  if (!is_true(*account, "actif")) {
    return error_response(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  }
  // An empty PIN hash is refused outright, so an empty stored hash can never match.
  if (pin_hash.empty() || !hashes_equal(pin_hash, string_field(*account, "pin_hash_hex"))) {
    return error_response(401, "Code PIN incorrect.");
  }
  const std::string stored_password = string_field(*account, "mot_de_passe_hash_hex");
  // The password is checked only when the account has one.
  if (!stored_password.empty() && !hashes_equal(password_hash, stored_password)) {
    return error_response(401, "Mot de passe incorrect.");
  }
  const bool first_access = is_true(*account, "premier_acces");
  const std::string new_salt = string_field(body, "nouveau_sel_hex");
  const std::string new_pin = string_field(body, "nouveau_pin_hash_hex");
  const std::string new_password = string_field(body, "nouveau_mdp_hash_hex");
  // On first access the new salt, PIN and password must all be sent; a missing one changes
  // nothing.
  if (first_access && (new_salt.empty() || new_pin.empty() || new_password.empty())) {
    return error_response(400,
                          "Premier accès : vous devez définir votre nouveau mot de passe "
                          "personnel (6+ caractères) et votre nouveau PIN à 6 chiffres.");
  }
  // Drawn before anything changes: a failing random source leaves no trace.
  const std::string token = new_token(context.random);
  // Put back when the session cannot be written: the device signs in again later.
  const Json account_before = *account;
  const Json invitations_before = state.invitations;
  const std::vector<Session> sessions_before = state.sessions;
  if (first_access) {
    (*account)["sel_hex"] = new_salt;
    (*account)["pin_hash_hex"] = new_pin;
    (*account)["mot_de_passe_hash_hex"] = new_password;
    (*account)["premier_acces"] = false;
  }
  // Every invitation with this code is marked consumed, whatever its account or earlier status.
  if (!code_invite.empty()) {
    for (Json& invitation : state.invitations) {
      const Json* code = find_member(invitation, "code");
      if (code == nullptr || !code->is_string() || *code != code_invite) continue;
      invitation["statut"] = "consommee";
    }
  }

  Session session;
  session.token = token;
  session.compte_id = string_field(*account, "id");
  session.identifiant = string_field(*account, "identifiant");
  session.nom_complet = string_field(*account, "nom_complet");
  session.role = role_of(*account);
  session.device_label = device_label;
  session.cree_le_ms = context.now_ms;
  session.derniere_activite_ms = context.now_ms;
  session.expire_le_ms = context.now_ms + kSessionLifetimeMs;
  // Pruning and making room happen before the push, so the new session is never the one removed.
  prune_sessions(state, context.now_ms);
  make_room_for_session(state, session.compte_id, context.now_ms);
  state.sessions.push_back(session);
  if (!save_state(context)) {
    *account = account_before;
    state.invitations = invitations_before;
    state.sessions = sessions_before;
    return error_response(503,
                          "Enregistrement impossible sur l'appareil maître : la connexion "
                          "n'a pas été enregistrée, réessayez.");
  }

  Json answer = Json::object();
  answer["ok"] = true;
  answer["token"] = session.token;
  // `account_view` is used so the stored salt and hashes are not returned to the device.
  answer["compte"] = account_view(*account);
  answer["structure"] = state.structure;
  answer["revision"] = state.revision;
  return json_response(200, answer);
}

Response handle_logout(Context& context, const Request& request) {
  // Ended in memory whatever happens; refused when a restart would bring it back.
  if (request.bearer) revoke_token(context.state, *request.bearer);
  // A request without a bearer changes nothing and still gets `ok`, as does a token that matched
  // no session.
  if (request.bearer && !save_state(context)) {
    return error_response(503,
                          "Enregistrement impossible sur l'appareil maître : la déconnexion "
                          "n'a pas été enregistrée, réessayez.");
  }
  Json body = Json::object();
  body["ok"] = true;
  return json_response(200, body);
}

}  // namespace solvane::team_server
