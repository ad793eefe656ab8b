/*
 * Applies the owner's published snapshot to the server state and serves the secondary devices'
 * authenticated read of it. apply_snapshot takes each well-typed part, merges accounts and
 * invitations, and replays the queued changes over the new tables with replay_change. It then
 * calls tables_changed and raises the revision. handle_snapshot builds the answer's head for each
 * request and reuses the tables and tombstones text cached in state.snapshot_tail, building it
 * only when that pointer is empty.
 */
#include "snapshot.hpp"

#include "sessions.hpp"
#include "solvane/accounts/team_lists.hpp"

namespace solvane::team_server {
namespace {

// A record without an id never matches, so no upsert replaces it and no delete removes it.
bool has_id(const Json& record, const Json& id) {
  const Json* member = find_member(record, "id");
  return member != nullptr && *member == id;
}

}  // namespace

// A tables value that is not an object is replaced by an empty one, dropping whatever it held.
Json& table_list(Json& tables, const std::string& table) {
  if (!tables.is_object()) tables = Json::object();
  Json& list = tables[table];
  if (!list.is_array()) list = Json::array();
  return list;
}

void replay_change(Json& tables, const Json& change) {
  const std::string table = string_field(change, "table");
  const std::string type = string_field(change, "type");
  // A change without a table is ignored, as is one whose type is neither upsert nor delete.
  if (table.empty()) return;
  if (type == "upsert") {
    const Json* record = find_member(change, "record");
    if (record == nullptr || !record->is_object()) return;
    const Json* id = find_member(*record, "id");
    if (id == nullptr) return;
    Json& list = table_list(tables, table);
    // Only the first record with that id is replaced; later duplicates stay as they are.
    for (Json& member : list) {
      if (has_id(member, *id)) {
        member = *record;
        return;
      }
    }
    list.push_back(*record);
  } else if (type == "delete") {
    const Json* id = find_member(change, "id");
    if (id == nullptr) return;
    Json& list = table_list(tables, table);
    Json kept = Json::array();
    for (Json& member : list) {
      if (!has_id(member, *id)) kept.push_back(std::move(member));
    }
    list = std::move(kept);
  }
}

bool apply_snapshot(TeamState& state, Json snapshot) {
  // A snapshot that is not an object takes nothing, yet the revision is still raised.
  if (!snapshot.is_object()) snapshot = Json::object();
  // The member `key` when it has the wanted type, moved out.
  const auto take = [&snapshot](std::string_view key, bool (Json::*is)() const noexcept)
      -> std::optional<Json> {
    const auto it = snapshot.find(key);
    // Calls the given member predicate, such as Json::is_string, on the found member.
    if (it == snapshot.end() || !((*it).*is)()) return std::nullopt;
    return std::move(*it);
  };
  if (auto v = take("app_nom", &Json::is_string)) state.app_nom = v->get<std::string>();
  if (auto v = take("app_version", &Json::is_string)) state.app_version = v->get<std::string>();
  if (auto v = take("identifiant_paquet", &Json::is_string)) {
    state.identifiant_paquet = v->get<std::string>();
  }
  if (auto v = take("structure", &Json::is_object)) state.structure = std::move(*v);
  bool ended = false;
  // The owner's decisions win; what a phone changed meanwhile (first-access
  // credentials, an invitation used) is kept until the owner publishes it back.
  if (auto v = take("comptes", &Json::is_array)) {
    state.comptes = accounts::merge_team_accounts(*v, state.comptes);
    state.published_comptes = std::move(*v);
    // Sessions are checked against the accounts only when the snapshot brings an account list.
    ended = end_sessions_without_active_account(state);
  }
  if (auto v = take("invitations", &Json::is_array)) {
    state.invitations = accounts::merge_team_invitations(*v, state.invitations);
    state.published_invitations = std::move(*v);
  }
  if (auto v = take("tables", &Json::is_object)) {
    // The queued changes are not yet in the owner's tables, so they are laid over again before the
    // tables are replaced.
    for (const Json& change : state.mutation_queue) replay_change(*v, change);
    state.tables = std::move(*v);
  }
  if (auto v = take("tombstones", &Json::is_array)) state.tombstones = std::move(*v);
  tables_changed(state);
  ++state.revision;
  return ended;
}

Response handle_snapshot(Context& context, const Request& request) {
  const SessionCheck check = check_session(context, request.bearer);
  if (check.session == nullptr) return error_response(401, check.error);
  TeamState& state = context.state;
  // The tables are the bulk: written once per change and shared by every
  // answer until the next one, and sent after the lock is released.
  if (!state.snapshot_tail) {
    std::string tail = R"(,"tables":)";
    tail += dump_compact(state.tables);
    tail += R"(,"tombstones":)";
    tail += dump_compact(state.tombstones);
    tail += '}';
    state.snapshot_tail = std::make_shared<const std::string>(std::move(tail));
  }
  // The head is left open: the cached tail adds the tables, the tombstones and the closing brace.
  std::string body = R"({"ok":true,"revision":)";
  body += std::to_string(state.revision);
  body += R"(,"structure":)";
  body += dump_compact(state.structure);
  body += R"(,"compte":)";
  body += dump_compact(account_view(check.account));
  Response response{200, std::string(kJsonType), std::move(body)};
  response.tail = state.snapshot_tail;
  return response;
}

}  // namespace solvane::team_server
