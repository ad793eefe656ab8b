// Which part of the server answers a request.
#pragma once

#include <optional>

#include "guesses.hpp"
#include "request.hpp"
#include "request_body.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

enum class Route {
  kOptions,           // 204, empty
  kApi,               // under the state lock
  kStatic,            // start page and files, no lock
  kMethodNotAllowed,  // 405
};

Route classify(const Request& request);
// A change sent by a device (POST /api/wifi/mutate): written with the others
// sent at the same time, see GroupCommit.
bool is_change(const Request& request);
// Only for requests classified kApi, before the body is read and without the
// state lock: a device made to wait is answered at once, whatever it sent.
std::optional<Response> refuse_waiting_guesser(const GuessLimiter& guesses, const Request& request,
                                               std::string_view peer, std::int64_t now_ms);
// Only for requests classified kApi, under the state lock, with the body read before.
Response handle_api(Context& context, const Request& request, const RequestBody& body);
Response options_response();
Response method_not_allowed_response();

}  // namespace solvane::team_server
