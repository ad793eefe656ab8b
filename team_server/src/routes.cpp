/*
 * Decides which part of the server answers a request, and runs the API routes through a guess
 * limiter. classify sorts requests by method and path. refuse_waiting_guesser checks the limiter
 * early, without the lock. handle_api checks it again under the lock, answers through
 * answer_route, then records a failure or success for the peer and, for logins to a known account,
 * for that identifiant. Only the join, login and salt paths are limited; every other API path goes
 * straight to its handler.
 */
#include "routes.hpp"

#include "mutations.hpp"
#include "sessions.hpp"
#include "snapshot.hpp"

namespace solvane::team_server {
namespace {

constexpr std::string_view kInfo = "/api/wifi/info";
constexpr std::string_view kSalt = "/api/wifi/salt";
constexpr std::string_view kJoin = "/api/wifi/rejoindre";
constexpr std::string_view kLogin = "/api/wifi/login";
constexpr std::string_view kLogout = "/api/wifi/logout";
constexpr std::string_view kSnapshot = "/api/wifi/snapshot";
constexpr std::string_view kMutate = "/api/wifi/mutate";

bool is_get_api(std::string_view path) {
  return path == kInfo || path == kSalt || path == kSnapshot;
}
bool is_post_api(std::string_view path) {
  return path == kJoin || path == kLogin || path == kLogout || path == kMutate;
}

// A refusal on any of these three paths counts as a guess, salt included; the other API paths are
// never held back or counted.
bool is_guessable(std::string_view path) {
  return path == kJoin || path == kLogin || path == kSalt;
}

// A failed guess: any refusal, except a first access that still has to choose
// its new PIN and password (the PIN given was right).
bool guess_failed(std::string_view path, const Response& response) {
  if (response.status == 200) return false;
  // For example, a 400 from join counts as a failure, while the same 400 from login does not; a
  // 401 or 429 from any guessable path counts.
  return !(path == kLogin && response.status == 400);
}

Response answer_route(Context& context, const Request& request, const RequestBody& body) {
  const std::string_view path = request.path;
  if (path == kInfo) return handle_info(context);
  if (path == kSalt) return handle_salt(context, request);
  if (path == kSnapshot) return handle_snapshot(context, request);
  if (path == kJoin) return handle_join(context, body.value);
  if (path == kLogin) return handle_login(context, body.value);
  if (path == kLogout) return handle_logout(context, request);
  if (path == kMutate) return handle_mutate(context, request, body);
  return method_not_allowed_response();
}

}  // namespace

Route classify(const Request& request) {
  // OPTIONS is answered for any path, before the path is looked at.
  if (request.method == "OPTIONS") return Route::kOptions;
  if (request.method == "GET" && is_get_api(request.path)) return Route::kApi;
  if (request.method == "POST" && is_post_api(request.path)) return Route::kApi;
  // Any other GET or HEAD goes to the static files, so GET on the login path or HEAD on the
  // snapshot path is not treated as an API call.
  if (request.method == "GET" || request.method == "HEAD") return Route::kStatic;
  return Route::kMethodNotAllowed;
}

bool is_change(const Request& request) {
  return request.method == "POST" && request.path == kMutate;
}

std::optional<Response> refuse_waiting_guesser(const GuessLimiter& guesses, const Request& request,
                                               std::string_view peer, std::int64_t now_ms) {
  if (!is_guessable(request.path)) return std::nullopt;
  // The empty identifiant checks only the peer's own wait, since no body has been read yet to name
  // an account.
  if (const auto until = guesses.blocked_until(peer, {}, now_ms)) {
    return error_response(429, too_many_attempts_message(*until - now_ms));
  }
  return std::nullopt;
}

Response handle_api(Context& context, const Request& request, const RequestBody& body) {
  const std::string_view path = request.path;
  // Info, snapshot, logout and mutate are answered directly and never counted.
  if (!is_guessable(path)) return answer_route(context, request, body);
  GuessLimiter& guesses = context.state.guesses;
  // Only existing accounts are counted, so strangers' names fill no memory.
  const std::string identifiant =
      path == kLogin ? known_login_identifiant(context.state, body.value) : std::string();
  // Checked before the answer: during the wait even the right one is refused.
  if (const auto until = guesses.blocked_until(context.peer, identifiant, context.now_ms)) {
    return error_response(429, too_many_attempts_message(*until - context.now_ms));
  }
  Response response = answer_route(context, request, body);
  if (guess_failed(path, response)) {
    guesses.peer_failed(context.peer, context.now_ms);
    // Only a 401 on a known account also counts against that account; any other refusal counts
    // against the peer alone.
    if (!identifiant.empty() && response.status == 401) {
      guesses.identifiant_failed(identifiant, context.peer, context.now_ms);
    }
  } else if (!identifiant.empty() && response.status == 200) {
    guesses.identifiant_succeeded(identifiant, context.peer);
  }
  return response;
}

Response options_response() { return text_response(204, ""); }

Response method_not_allowed_response() { return text_response(405, "Method Not Allowed"); }

}  // namespace solvane::team_server
