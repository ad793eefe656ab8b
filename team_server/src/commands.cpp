/*
 * Turns named desktop commands into TeamServer calls, reading their arguments from a JSON object
 * and wrapping each outcome as a CommandResult. run_team_command picks the call by exact name.
 * Arguments are checked here before the server is reached, so malformed input gives an error
 * result and the server is never called. Text outcomes become a value on success or an error on
 * failure, while stop and revoke give no value on success. is_team_command answers from kCommands
 * alone, so that array and the dispatch chain must name the same commands.
 */
#include "solvane/team_server/commands.hpp"

#include <array>
#include <vector>

namespace solvane::team_server {
namespace {

using Json = nlohmann::ordered_json;

// The order here is the order team_command_names exposes. A name added here must also get a branch
// in run_team_command, or it is recognised but then reported as unknown.
constexpr std::array<std::string_view, 7> kCommands = {
    "demarrer_serveur_wifi", "arreter_serveur_wifi",  "etat_serveur_wifi",
    "maj_snapshot_wifi",     "tirer_mutations_wifi",  "acquitter_mutations_wifi",
    "revoquer_session_wifi"};

// The pointer points into args and is valid only while args lives. It is null when args is not an
// object or the key is absent. A key present with a JSON null value still gives a non-null
// pointer.
const Json* argument(const Json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

// A missing key and a non-string value both give an empty string, so callers cannot tell either
// apart from an explicit "".
std::string text_argument(const Json& args, std::string_view key) {
  const Json* value = argument(args, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

CommandResult from(TextOutcome outcome) {
  if (outcome.ok) return {.ok = true, .value = std::move(outcome.text)};
  return {.ok = false, .error = std::move(outcome.text)};
}

// For the commands that answer nothing on success.
CommandResult nothing_or_error(TextOutcome outcome) {
  // Relies on a default CommandResult being a success with no value, as the stop test checks.
  if (outcome.ok) return {};
  return {.ok = false, .error = std::move(outcome.text)};
}

// {"opUuids": [text, ...]}: the changes the owner has stored.
CommandResult acknowledge(TeamServer& server, const Json& args) {
  const Json* list = argument(args, "opUuids");
  std::vector<std::string> op_uuids;
  // One non-string element rejects the whole list, so nothing is acknowledged in part. An empty
  // array is valid and is passed on as is.
  bool valid = list != nullptr && list->is_array();
  if (valid) {
    for (const Json& op_uuid : *list) {
      if (!op_uuid.is_string()) {
        valid = false;
        break;
      }
      op_uuids.push_back(op_uuid.get<std::string>());
    }
  }
  if (!valid) return {.ok = false, .error = "Paramètres d'acquittement invalides (opUuids)."};
  return from(server.acknowledge_changes(op_uuids));
}

CommandResult start(TeamServer& server, const Json& args) {
  // An absent or null port leaves 0, which the tests show opens the configured default port.
  std::uint16_t port = 0;
  if (const Json* value = argument(args, "port"); value != nullptr && !value->is_null()) {
    // Only JSON integers pass. The range is checked on the 64-bit value before narrowing, so 65536
    // is refused rather than wrapping to 0.
    if (!value->is_number_integer() || value->get<std::int64_t>() < 0 ||
        value->get<std::int64_t>() > 65535) {
      return {.ok = false,
              .error = "Impossible d'ouvrir le port Wi-Fi local : port hors de la plage 0 à 65535"};
    }
    port = static_cast<std::uint16_t>(value->get<std::int64_t>());
  }
  // A snapshot that is not text is treated like one that does not parse: skipped.
  return from(server.start(port, text_argument(args, "snapshotJson")));
}

CommandResult publish(TeamServer& server, const Json& args) {
  const Json* snapshot = argument(args, "snapshotJson");
  // Unlike start, publish refuses a missing or non-string snapshot instead of passing empty text
  // on.
  if (snapshot == nullptr || !snapshot->is_string()) {
    return {.ok = false, .error = "Snapshot JSON invalide : snapshotJson manquant"};
  }
  return from(server.publish_snapshot(snapshot->get<std::string>()));
}

}  // namespace

std::span<const std::string_view> team_command_names() { return kCommands; }

bool is_team_command(std::string_view name) {
  for (const std::string_view command : kCommands) {
    if (command == name) return true;
  }
  return false;
}

// Names are compared exactly, so case matters. Status and pull always report success, and any
// other name falls through to the error that quotes it.
CommandResult run_team_command(TeamServer& server, std::string_view name, const Json& args) {
  if (name == "demarrer_serveur_wifi") return start(server, args);
  if (name == "arreter_serveur_wifi") return nothing_or_error(server.stop());
  if (name == "etat_serveur_wifi") return {.ok = true, .value = server.status_json()};
  if (name == "maj_snapshot_wifi") return publish(server, args);
  if (name == "tirer_mutations_wifi") return {.ok = true, .value = server.pull_json()};
  if (name == "acquitter_mutations_wifi") return acknowledge(server, args);
  if (name == "revoquer_session_wifi") {
    // A missing token reaches revoke_session as an empty string, and the server's outcome decides
    // the result.
    return nothing_or_error(server.revoke_session(text_argument(args, "token")));
  }
  return {.ok = false, .error = "Commande inconnue : " + std::string(name) + "."};
}

}  // namespace solvane::team_server
