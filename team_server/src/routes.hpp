// Which part of the server answers a request.
#pragma once

#include "request.hpp"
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
// Only for requests classified kApi.
Response handle_api(Context& context, const Request& request);
Response options_response();
Response method_not_allowed_response();

}  // namespace solvane::team_server
