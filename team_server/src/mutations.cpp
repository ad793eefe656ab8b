/*
 * Applies a phone's upsert or delete to the shared team state, queues it as a change for the
 * owner's desktop, and keeps enough to undo it if saving fails. apply_mutation checks session,
 * size, role and fields, answers a repeated op_uuid as idempotent, and dispatches to accept_upsert
 * or accept_delete. Each of those pushes a ChangeUndo into the batch, and write_changes then saves
 * the batch or undoes it in reverse order. pull hands the desktop the queued changes and any
 * account or invitation lists ahead of the owner's; acknowledge drops the changes the desktop has
 * stored.
 */
#include "mutations.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "sessions.hpp"
#include "snapshot.hpp"
#include "solvane/accounts/team_lists.hpp"
#include "solvane/accounts/roles.hpp"
#include "timestamps.hpp"

namespace solvane::team_server {
namespace {

// The author recorded on changes and tombstones when the account has no identifiant.
constexpr std::string_view kDefaultAuthor = "collab";
// The largest version a phone's JavaScript numbers carry exactly, 2^53 - 1;
// a change is made over a version at most one below, so that the version it
// gives stays within it.
constexpr std::int64_t kMaxVersion = (std::int64_t{1} << 53) - 1;
// The largest accepted base is 2^53 - 2, whose next version, 2^53 - 1, still fits.
constexpr std::int64_t kMaxBaseVersion = kMaxVersion - 1;

// The role rules are the core's permission table, the same the screens read;
// an unknown role only reads.
bool may_write(std::string_view role) { return accounts::permissions_for_role(role).peut_ecrire; }
bool may_delete(std::string_view role) {
  return accounts::permissions_for_role(role).peut_supprimer;
}

// Nothing for an absent, non-numeric or negative value; accept_upsert reads that as version 1.
std::optional<std::int64_t> non_negative_integer(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  // A fraction is no version; one too large for a whole number counts as the largest.
  if (value->is_number_float() && value->get<double>() != std::floor(value->get<double>())) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> n = integer_value(*value);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

// A linear search, bounded by the remembered operations; acknowledge leaves op_uuids here, so a
// change sent again after acknowledgement is still answered as idempotent.
bool already_applied(const TeamState& state, const std::string& op_uuid) {
  return std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), op_uuid) !=
         state.applied_op_uuids.end();
}

void remove_tombstones(TeamState& state, const std::string& table, const std::string& id) {
  // A tombstones value that is not an array is treated as an empty list.
  if (!state.tombstones.is_array()) state.tombstones = Json::array();
  Json kept = Json::array();
  // Markers are moved out of the old array, which is then replaced whole.
  for (Json& marker : state.tombstones) {
    if (string_field(marker, "table") == table && string_field(marker, "id") == id) continue;
    kept.push_back(std::move(marker));
  }
  state.tombstones = std::move(kept);
}

std::string author_of(const Json& account) {
  std::string identifiant = string_field(account, "identifiant");
  return identifiant.empty() ? std::string(kDefaultAuthor) : identifiant;
}

Json ok_body() {
  Json body = Json::object();
  body["ok"] = true;
  return body;
}

struct Mutation {
  std::string op_uuid;
  std::string type;
  std::string table;
  const Json* record = nullptr;
  std::string id;
  std::optional<std::int64_t> base_version;
  bool base_version_invalid = false;
  bool force = false;
};

// Absent or null: no version given. Otherwise a whole number from 0 to 2^53 - 2.
std::optional<std::int64_t> base_version_of(const Json* value, bool& invalid) {
  // Invalid only when a value is present and is not a whole number from 0 to kMaxBaseVersion: 5.0
  // gives 5, while 5.5, -1, "5" and true are invalid.
  invalid = false;
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (value->is_number_unsigned()) {
    if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxBaseVersion)) {
      return static_cast<std::int64_t>(value->get<std::uint64_t>());
    }
  } else if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    if (n >= 0 && n <= kMaxBaseVersion) return n;
  } else if (value->is_number_float()) {
    const double d = value->get<double>();
    if (d >= 0 && d <= static_cast<double>(kMaxBaseVersion) &&
        d == static_cast<double>(static_cast<std::int64_t>(d))) {
      return static_cast<std::int64_t>(d);
    }
  }
  invalid = true;
  return std::nullopt;
}

Mutation read_mutation(const Json& body) {
  Mutation m;
  m.op_uuid = string_field(body, "op_uuid");
  m.type = string_field(body, "type");
  m.table = string_field(body, "table");
  // record points into body, which must outlive the Mutation.
  m.record = find_member(body, "record");
  m.id = string_field(body, "id");
  m.base_version = base_version_of(find_member(body, "base_version"), m.base_version_invalid);
  // Only the boolean true forces; the string "true" does not.
  m.force = is_true(body, "force");
  return m;
}

// The oldest op_uuids pushed out are kept in the undo, so a failed save can put them back.
void remember(TeamState& state, const std::string& op_uuid, ChangeUndo& undo) {
  state.applied_op_uuids.push_back(op_uuid);
  while (state.applied_op_uuids.size() > kRememberedOperations) {
    undo.forgotten_op_uuids.push_back(std::move(state.applied_op_uuids.front()));
    state.applied_op_uuids.pop_front();
  }
}

void undo_change(TeamState& state, ChangeUndo& undo) {
  // Reverses one accept step by step; it is right only for the most recent change, which is why a
  // batch is undone from the back.
  state.mutation_queue.pop_back();
  --state.revision;
  state.applied_op_uuids.pop_back();
  // Walking the forgotten list backwards and pushing each to the front restores their original
  // order.
  for (auto it = undo.forgotten_op_uuids.rbegin(); it != undo.forgotten_op_uuids.rend(); ++it) {
    state.applied_op_uuids.push_front(std::move(*it));
  }
  state.tombstones = std::move(undo.tombstones);
  // A created table is erased; a list that was not an array, or was rebuilt by a delete, is
  // restored whole; otherwise an appended record is dropped or a replaced one put back.
  if (undo.table_created) {
    state.tables.erase(undo.table);
  } else if (!undo.previous_list.is_null()) {
    state.tables[undo.table] = std::move(undo.previous_list);
  } else if (undo.appended) {
    state.tables[undo.table].erase(state.tables[undo.table].size() - 1);
  } else if (undo.replaced_index) {
    state.tables[undo.table][*undo.replaced_index] = std::move(undo.replaced);
  }
  tables_changed(state);
}

Response accept_upsert(Context& context, const Mutation& m, const Json& account,
                       ChangeBatch& batch) {
  TeamState& state = context.state;
  // These checks come before any change to the state, so a refusal leaves no undo.
  if (m.record == nullptr || !m.record->is_object()) {
    return error_response(400, "Enregistrement manquant.");
  }
  const std::string id = string_field(*m.record, "id");
  if (id.empty()) return error_response(400, "Identifiant d'enregistrement manquant.");

  ChangeUndo undo;
  undo.table = m.table;
  // Recorded before the entry is touched, so the undo knows whether to erase the table or restore
  // its old value.
  undo.table_created = !state.tables.is_object() || !state.tables.contains(m.table);
  if (!state.tables.is_object()) state.tables = Json::object();
  if (!undo.table_created && !state.tables[m.table].is_array()) {
    // A non-array value is kept whole so the undo can restore it.
    undo.previous_list = state.tables[m.table];
  }
  Json& list = table_list(state.tables, m.table);
  Json* existing = nullptr;
  std::size_t index = 0;
  for (Json& member : list) {
    const Json* member_id = find_member(member, "id");
    if (member_id != nullptr && member_id->is_string() &&
        member_id->get_ref<const std::string&>() == id) {
      existing = &member;
      break;
    }
    ++index;
  }
  const std::string now = iso_timestamp(context.now_ms);
  std::int64_t version = 1;
  std::string created = now;
  // What the change was made over: the desktop tells an edit of its own made meanwhile.
  std::int64_t replaced_version = 0;
  std::string replaced_op_uuid;
  if (existing != nullptr) {
    // A record without a readable version counts as version 1.
    const std::int64_t current =
        non_negative_integer(find_member(*existing, "version_enregistrement")).value_or(1);
    replaced_version = current;
    replaced_op_uuid = string_field(*existing, "op_uuid");
    // Example with the stored record at 5: a base of 4 is refused with 409 and the current record;
    // a base of 5 gives version 6; a base of 9 gives 10, since the larger is taken. With force, or
    // with no base, the change goes over current.
    if (m.base_version && !m.force && *m.base_version < current) {
      Json body = Json::object();
      body["ok"] = false;
      body["conflit"] = true;
      body["erreur"] = "Conflit de version : cette fiche a été modifiée ailleurs.";
      body["current"] = *existing;
      body["revision"] = state.revision;
      return json_response(409, body);
    }
    const std::int64_t reached = std::max(current, m.base_version.value_or(current));
    // A version a phone could not carry exactly could then only be forced over.
    if (reached >= kMaxVersion) {
      return error_response(400,
                            "Version de la fiche trop grande : elle ne peut plus être modifiée "
                            "depuis un appareil collaborateur.");
    }
    version = reached + 1;
    const Json* created_at = find_member(*existing, "cree_le");
    if (created_at != nullptr && created_at->is_string()) created = *created_at;
  }

  // The server's values overwrite whatever the phone sent in these fields.
  Json record = *m.record;
  record["version_enregistrement"] = version;
  record["op_uuid"] = m.op_uuid;
  record["cree_le"] = created;
  record["modifie_le"] = now;
  record["est_formation"] = false;
  if (existing != nullptr) {
    undo.replaced_index = index;
    // The old record moves into the undo before it is overwritten in place.
    undo.replaced = std::move(*existing);
    *existing = record;
  } else {
    undo.appended = true;
    list.push_back(record);
  }
  // Tombstones are copied whole before this id's marker is dropped: writing a record again cancels
  // its deletion.
  undo.tombstones = state.tombstones;
  remove_tombstones(state, m.table, id);
  remember(state, m.op_uuid, undo);
  tables_changed(state);

  Json change = Json::object();
  change["op_uuid"] = m.op_uuid;
  change["type"] = "upsert";
  change["table"] = m.table;
  change["record"] = record;
  // 0 for a new record, otherwise the version that was stored.
  change["base_version"] = replaced_version;
  // The write it replaced, exactly: versions alone can meet by chance.
  if (!replaced_op_uuid.empty()) change["base_op_uuid"] = replaced_op_uuid;
  change["utilisateur"] = author_of(account);
  state.mutation_queue.push_back(std::move(change));
  // The revision rises once per accepted change, and undo_change lowers it again.
  ++state.revision;
  batch.push_back(std::move(undo));

  Json body = ok_body();
  body["record"] = std::move(record);
  body["revision"] = state.revision;
  return json_response(200, body);
}

Response accept_delete(Context& context, const Mutation& m, const Json& account,
                       ChangeBatch& batch) {
  TeamState& state = context.state;
  // The id comes from the body, not from a record.
  if (m.id.empty()) return error_response(400, "Identifiant à supprimer manquant.");
  ChangeUndo undo;
  undo.table = m.table;
  // A missing or non-array table is left alone, but the tombstone and the queued change are still
  // made, so deleting an unknown id still reaches the owner.
  if (state.tables.is_object() && state.tables.contains(m.table)) {
    Json& list = state.tables[m.table];
    if (list.is_array()) {
      // Put back whole: a delete rebuilds the list anyway.
      undo.previous_list = list;
      Json kept = Json::array();
      for (Json& member : list) {
        const Json* member_id = find_member(member, "id");
        if (member_id != nullptr && member_id->is_string() &&
            member_id->get_ref<const std::string&>() == m.id) {
          continue;
        }
        kept.push_back(std::move(member));
      }
      list = std::move(kept);
    }
  }
  undo.tombstones = state.tombstones;
  // At most one marker per table and id: an older marker gives way to this one.
  remove_tombstones(state, m.table, m.id);
  Json marker = Json::object();
  marker["table"] = m.table;
  marker["id"] = m.id;
  marker["deleted_at"] = iso_timestamp(context.now_ms);
  marker["deleted_by"] = author_of(account);
  state.tombstones.push_back(std::move(marker));
  remember(state, m.op_uuid, undo);
  tables_changed(state);

  Json change = Json::object();
  change["op_uuid"] = m.op_uuid;
  change["type"] = "delete";
  change["table"] = m.table;
  change["id"] = m.id;
  change["utilisateur"] = author_of(account);
  state.mutation_queue.push_back(std::move(change));
  ++state.revision;
  batch.push_back(std::move(undo));

  Json body = ok_body();
  body["revision"] = state.revision;
  return json_response(200, body);
}

}  // namespace

Response apply_mutation(Context& context, const Request& request, const RequestBody& body,
                        ChangeBatch& batch) {
  const SessionCheck check = check_session(context, request.bearer);
  // Checks run in this order: session, size, role, delete right, fields, version, then repeat; the
  // first failure answers.
  if (check.session == nullptr) return error_response(401, check.error);
  // Not taken for an incomplete change: the device is told why it is refused.
  if (body.over_limits) {
    return error_response(400,
                          "Modification trop volumineuse pour l'appareil maître : elle n'a pas "
                          "été acceptée.");
  }
  const Mutation m = read_mutation(body.value);
  const std::string role = string_field(check.account, "role");
  // The role is checked before the body's fields, so a reader gets 403 even for an incomplete
  // change.
  if (!may_write(role)) {
    return error_response(403, "Rôle Lecteur : accès strictement en lecture seule.");
  }
  if (m.type == "delete" && !may_delete(role)) {
    return error_response(403,
                          "Rôle Opérateur : suppression réservée au Gestionnaire ou au "
                          "Propriétaire.");
  }
  if (m.table.empty() || m.op_uuid.empty()) {
    return error_response(400, "Paramètres de mutation incomplets (table/op_uuid).");
  }
  if (m.base_version_invalid) {
    return error_response(400, "Version de base invalide : nombre entier de 0 à 2^53 - 2 attendu.");
  }
  // A repeat answers with the current revision and adds nothing to the batch, so nothing is saved.
  if (already_applied(context.state, m.op_uuid)) {
    Json answer = Json::object();
    answer["ok"] = true;
    answer["idempotent"] = true;
    answer["revision"] = context.state.revision;
    return json_response(200, answer);
  }
  if (m.type == "upsert") return accept_upsert(context, m, check.account, batch);
  if (m.type == "delete") return accept_delete(context, m, check.account, batch);
  return error_response(400, "Type de mutation inconnu.");
}

std::optional<Response> write_changes(Context& context, ChangeBatch& batch) {
  // Nothing was accepted, as after a refusal or a repeat, so there is nothing to write.
  if (batch.empty()) return std::nullopt;
  bool written = false;
  try {
    written = save_changes(context, batch.size());
  } catch (...) {
    // Out of memory while writing: as a failed write, nothing stays half-applied.
  }
  if (!written) {
    // The device keeps each change to send again.
    for (auto undo = batch.rbegin(); undo != batch.rend(); ++undo) {
      undo_change(context.state, *undo);
    }
  }
  // Cleared in both cases, so the caller cannot undo the same batch twice.
  batch.clear();
  if (written) return std::nullopt;
  return error_response(503,
                        "Enregistrement impossible sur l'appareil maître : la modification "
                        "n'a pas été acceptée, elle sera renvoyée.");
}

Response handle_mutate(Context& context, const Request& request, const RequestBody& body) {
  ChangeBatch batch;
  Response response = apply_mutation(context, request, body, batch);
  // A failed save replaces the accept answer with 503; the state changes are already undone by
  // then.
  if (auto refused = write_changes(context, batch)) return std::move(*refused);
  return response;
}

Json pull(Context& context) {
  TeamState& state = context.state;
  // The owner pulls every few seconds while sharing: sessions long over go then too.
  prune_sessions(state, context.now_ms);
  Json mutations = Json::array();
  // Copied, not drained: changes stay queued until acknowledge removes them, so a desktop that
  // lost a pull receives them again.
  for (const Json& change : state.mutation_queue) mutations.push_back(change);

  Json result = Json::object();
  result["mutations"] = std::move(mutations);
  // Sent for as long as the owner's published lists lack what a phone changed.
  const bool accounts_ahead =
      accounts::merge_team_accounts(state.published_comptes, state.comptes) !=
      state.published_comptes;
  const bool invitations_ahead =
      accounts::merge_team_invitations(state.published_invitations, state.invitations) !=
      state.published_invitations;
  result["comptes_maj"] = accounts_ahead ? state.comptes : Json();
  result["invitations_maj"] = invitations_ahead ? state.invitations : Json();
  result["sessions"] = active_sessions_json(state, context.now_ms);
  result["revision"] = state.revision;
  return result;
}

std::optional<std::string> acknowledge(Context& context, const std::set<std::string>& op_uuids,
                                       std::size_t& remaining) {
  TeamState& state = context.state;
  std::deque<Json> kept;
  for (const Json& change : state.mutation_queue) {
    // Unknown op_uuids are ignored; remaining counts what stays queued.
    if (!op_uuids.contains(string_field(change, "op_uuid"))) kept.push_back(change);
  }
  remaining = kept.size();
  // Nothing matched: no write is needed, and the call succeeds.
  if (kept.size() == state.mutation_queue.size()) return std::nullopt;
  // The swap puts the shortened queue in place for save_state while keeping the old one to
  // restore.
  std::swap(kept, state.mutation_queue);
  if (save_state(context)) return std::nullopt;
  // Still the owner's to receive: handed over again at the next pull.
  std::swap(kept, state.mutation_queue);
  // After a failed save, remaining reports the whole restored queue and the stored write error is
  // returned.
  remaining = state.mutation_queue.size();
  return state.write_error;
}

}  // namespace solvane::team_server
