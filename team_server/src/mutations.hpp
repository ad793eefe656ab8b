// Changes sent by secondary devices, and the principal's pull of them.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "request.hpp"
#include "request_body.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

inline constexpr std::size_t kRememberedOperations = 1000;

Response handle_mutate(Context& context, const Request& request, const RequestBody& body);
// The queued changes (kept until acknowledged), and the accounts and
// invitations while they hold what the owner has not published back yet.
Json pull(Context& context);
// Removes the changes the owner has stored from the queue and writes the
// state file; on failure the queue is left as it was and the reason is
// answered. `remaining` is the queue's length afterwards.
std::optional<std::string> acknowledge(Context& context, const std::set<std::string>& op_uuids,
                                       std::size_t& remaining);

}  // namespace solvane::team_server
