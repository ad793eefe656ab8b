// Joining, signing in and out, and the check every data request passes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "request.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

inline constexpr std::int64_t kSessionLifetimeMs = 86'400'000;
inline constexpr std::int64_t kSessionIdleMs = 300'000;
// Sessions one account may hold: a phone, a tablet and a computer signing in
// again many times a day stay far below, while endless sign-ins cannot make
// every later sign-in and the state file grow without end.
inline constexpr std::size_t kMaxSessionsPerAccount = 32;

bool session_active(const Session& session, std::int64_t now_ms);
Json active_sessions_json(const TeamState& state, std::int64_t now_ms);
// The account as a secondary device may see it: no salt, no hashes.
Json account_view(const Json& account);
// Ends the sessions whose account is gone or inactive; true when one was ended.
bool end_sessions_without_active_account(TeamState& state);
// Forgets the sessions a day past their 24-hour limit.
void prune_sessions(TeamState& state, std::int64_t now_ms);
// Makes room for one more session of the account within its cap: its ended
// sessions are forgotten first, then its oldest ones.
void make_room_for_session(TeamState& state, std::string_view compte_id, std::int64_t now_ms);
// Marks every session holding this (non-empty) token as ended.
void revoke_token(TeamState& state, std::string_view token);

struct SessionCheck {
  Session* session = nullptr;  // null when refused
  Json account;
  std::string error;
};
SessionCheck check_session(Context& context, const std::optional<std::string>& bearer);

// The matching key of the sign-in request's identifiant when an account has
// it, else "".
std::string known_login_identifiant(TeamState& state, const Json& body);
// Lower case over all of Unicode, as the browsers' toLowerCase, trimmed.
std::string matching_key(std::string_view identifiant);

Response handle_info(const Context& context);
Response handle_salt(const Context& context, const Request& request);
Response handle_join(Context& context, const Json& body);
Response handle_login(Context& context, const Json& body);
Response handle_logout(Context& context, const Request& request);

}  // namespace solvane::team_server
