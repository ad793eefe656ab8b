// Changes sent by secondary devices, and the principal's pull of them.
#pragma once

#include "request.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

inline constexpr std::size_t kRememberedOperations = 1000;

Response handle_mutate(Context& context, const Request& request);
// Empties the queue and clears the changed flags it reports.
Json pull(Context& context);

}  // namespace solvane::team_server
