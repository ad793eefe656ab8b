// The principal's published data and the secondary devices' read of it.
#pragma once

#include "request.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

// Takes what the snapshot brings (missing or mistyped parts leave the state
// as it was), merges its accounts and invitations with the server's, lays the
// unacknowledged changes over its tables, adds one to the revision.
// Parts are moved out of `snapshot`, so the lock is not held while they are
// copied; true when a session was ended because its account went.
bool apply_snapshot(TeamState& state, Json snapshot);
// One queued change onto a tables object: an upsert replaces the record with
// the same id or is appended, a delete removes every record with that id.
void replay_change(Json& tables, const Json& change);
// The table's list, created empty (or replacing a value that is not a list).
Json& table_list(Json& tables, const std::string& table);

Response handle_snapshot(Context& context, const Request& request);

}  // namespace solvane::team_server
