// Changes sent by secondary devices, and the principal's pull of them.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "request.hpp"
#include "request_body.hpp"
#include "response.hpp"
#include "team_state.hpp"

namespace solvane::team_server {

inline constexpr std::size_t kRememberedOperations = 1000;

// What one change accepted in memory altered, to put back when it cannot be written.
struct ChangeUndo {
  std::string table;
  Json previous_list;  // the table's members before, or null when it is rebuilt on undo
  std::optional<std::size_t> replaced_index;
  Json replaced;
  bool appended = false;
  bool table_created = false;
  Json tombstones;
  std::deque<std::string> forgotten_op_uuids;
};
// Changes accepted in memory and not written yet, oldest first; each is the
// newest queued change when it is accepted.
using ChangeBatch = std::vector<ChangeUndo>;

// Applies the change in memory only, its undo appended to `batch`: the
// answer stands once `write_changes` has written the batch.
Response apply_mutation(Context& context, const Request& request, const RequestBody& body,
                        ChangeBatch& batch);
// Writes the batch's changes under one flush and empties it; when that
// fails every one is undone, newest first, and the refusal the devices get
// is answered.
std::optional<Response> write_changes(Context& context, ChangeBatch& batch);
// One change, applied and written on its own.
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
