#include "mutations.hpp"

#include <algorithm>

#include "sessions.hpp"
#include "snapshot.hpp"
#include "solvane/accounts/roles.hpp"
#include "timestamps.hpp"

namespace solvane::team_server {
namespace {

constexpr std::string_view kDefaultAuthor = "collab";

// The role rules are the core's permission table, the same the screens read;
// an unknown role only reads.
bool may_write(std::string_view role) { return accounts::permissions_for_role(role).peut_ecrire; }
bool may_delete(std::string_view role) {
  return accounts::permissions_for_role(role).peut_supprimer;
}

std::optional<std::int64_t> non_negative_integer(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  if (value->is_number_float()) {
    const double d = value->get<double>();
    if (d != static_cast<double>(static_cast<std::int64_t>(d))) return std::nullopt;
  }
  const std::optional<std::int64_t> n = integer_value(*value);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

bool already_applied(const TeamState& state, const std::string& op_uuid) {
  return std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), op_uuid) !=
         state.applied_op_uuids.end();
}

void remove_tombstones(TeamState& state, const std::string& table, const std::string& id) {
  if (!state.tombstones.is_array()) state.tombstones = Json::array();
  Json kept = Json::array();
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
  bool force = false;
};

Mutation read_mutation(const Json& body) {
  Mutation m;
  m.op_uuid = string_field(body, "op_uuid");
  m.type = string_field(body, "type");
  m.table = string_field(body, "table");
  m.record = find_member(body, "record");
  m.id = string_field(body, "id");
  m.base_version = non_negative_integer(find_member(body, "base_version"));
  m.force = is_true(body, "force");
  return m;
}

void remember(TeamState& state, const std::string& op_uuid, bool trim) {
  state.applied_op_uuids.push_back(op_uuid);
  while (trim && state.applied_op_uuids.size() > kRememberedOperations) {
    state.applied_op_uuids.pop_front();
  }
}

Response accept_upsert(Context& context, const Mutation& m, const Json& account) {
  TeamState& state = context.state;
  if (m.record == nullptr || !m.record->is_object()) {
    return error_response(400, "Enregistrement manquant.");
  }
  const std::string id = string_field(*m.record, "id");
  if (id.empty()) return error_response(400, "Identifiant d'enregistrement manquant.");

  Json& list = table_list(state.tables, m.table);
  Json* existing = nullptr;
  for (Json& member : list) {
    const Json* member_id = find_member(member, "id");
    if (member_id != nullptr && member_id->is_string() && *member_id == id) {
      existing = &member;
      break;
    }
  }
  const std::string now = iso_timestamp(context.now_ms);
  std::int64_t version = 1;
  std::string created = now;
  if (existing != nullptr) {
    const std::int64_t current =
        non_negative_integer(find_member(*existing, "version_enregistrement")).value_or(1);
    if (m.base_version && !m.force && *m.base_version < current) {
      Json body = Json::object();
      body["ok"] = false;
      body["conflit"] = true;
      body["erreur"] = "Conflit de version : cette fiche a été modifiée ailleurs.";
      body["current"] = *existing;
      body["revision"] = state.revision;
      return json_response(409, body);
    }
    version = std::max(current, m.base_version.value_or(current)) + 1;
    const Json* created_at = find_member(*existing, "cree_le");
    if (created_at != nullptr && created_at->is_string()) created = *created_at;
  }

  Json record = *m.record;
  record["version_enregistrement"] = version;
  record["op_uuid"] = m.op_uuid;
  record["cree_le"] = created;
  record["modifie_le"] = now;
  record["est_formation"] = false;
  if (existing != nullptr) {
    *existing = record;
  } else {
    list.push_back(record);
  }
  remove_tombstones(state, m.table, id);
  remember(state, m.op_uuid, true);

  Json change = Json::object();
  change["op_uuid"] = m.op_uuid;
  change["type"] = "upsert";
  change["table"] = m.table;
  change["record"] = record;
  change["utilisateur"] = author_of(account);
  state.mutation_queue.push_back(std::move(change));
  ++state.revision;
  save_state(context);

  Json body = ok_body();
  body["record"] = std::move(record);
  body["revision"] = state.revision;
  return json_response(200, body);
}

Response accept_delete(Context& context, const Mutation& m, const Json& account) {
  TeamState& state = context.state;
  if (m.id.empty()) return error_response(400, "Identifiant à supprimer manquant.");
  if (state.tables.is_object() && state.tables.contains(m.table)) {
    Json& list = state.tables[m.table];
    if (list.is_array()) {
      Json kept = Json::array();
      for (Json& member : list) {
        const Json* member_id = find_member(member, "id");
        if (member_id != nullptr && member_id->is_string() && *member_id == m.id) continue;
        kept.push_back(std::move(member));
      }
      list = std::move(kept);
    }
  }
  remove_tombstones(state, m.table, m.id);
  Json marker = Json::object();
  marker["table"] = m.table;
  marker["id"] = m.id;
  marker["deleted_at"] = iso_timestamp(context.now_ms);
  marker["deleted_by"] = author_of(account);
  state.tombstones.push_back(std::move(marker));
  remember(state, m.op_uuid, false);

  Json change = Json::object();
  change["op_uuid"] = m.op_uuid;
  change["type"] = "delete";
  change["table"] = m.table;
  change["id"] = m.id;
  change["utilisateur"] = author_of(account);
  state.mutation_queue.push_back(std::move(change));
  ++state.revision;
  save_state(context);

  Json body = ok_body();
  body["revision"] = state.revision;
  return json_response(200, body);
}

}  // namespace

Response handle_mutate(Context& context, const Request& request) {
  const SessionCheck check = check_session(context, request.bearer);
  if (check.session == nullptr) return error_response(401, check.error);
  const Json body = parse_or_discarded(request.body);
  const Mutation m = read_mutation(body);
  const std::string role = string_field(check.account, "role");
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
  if (already_applied(context.state, m.op_uuid)) {
    Json answer = Json::object();
    answer["ok"] = true;
    answer["idempotent"] = true;
    answer["revision"] = context.state.revision;
    return json_response(200, answer);
  }
  if (m.type == "upsert") return accept_upsert(context, m, check.account);
  if (m.type == "delete") return accept_delete(context, m, check.account);
  return error_response(400, "Type de mutation inconnu.");
}

Json pull(Context& context) {
  TeamState& state = context.state;
  const bool had_changes = !state.mutation_queue.empty();
  Json mutations = Json::array();
  for (Json& change : state.mutation_queue) mutations.push_back(std::move(change));
  state.mutation_queue.clear();

  Json result = Json::object();
  result["mutations"] = std::move(mutations);
  result["comptes_maj"] = state.accounts_changed ? state.comptes : Json();
  result["invitations_maj"] = state.invitations_changed ? state.invitations : Json();
  state.accounts_changed = false;
  state.invitations_changed = false;
  result["sessions"] = active_sessions_json(state, context.now_ms);
  result["revision"] = state.revision;
  // The queue is kept on disk too: once handed over it must not come back after a restart.
  if (had_changes) save_state(context);
  return result;
}

}  // namespace solvane::team_server
