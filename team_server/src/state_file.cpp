#include "state_file.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "mutations.hpp"
#include "private_file.hpp"
#include "snapshot.hpp"
#include "solvane/accounts/team_lists.hpp"
#include "solvane/team_server/utf8_path.hpp"
#include "timestamps.hpp"

namespace solvane::team_server {
namespace {

constexpr std::string_view kDefaultPackage = "com.veldor.app";
constexpr std::string_view kQueueKey = "mutations_en_attente";
// A queued record sits three levels below the file's top (object, queue,
// change), so anything a request may carry is read back.
constexpr std::size_t kStateFileDepth = kMaxJsonDepth + 3;
// Changes appended before the state is written whole again: a mutation costs
// one short line, and the whole file's cost is shared by at least this many,
// and by as many as it takes for the journal to grow as large as the file,
// so that a change costs the same however many wait in the queue.
constexpr std::size_t kJournalLinesBeforeFolding = 256;
constexpr std::string_view kRevisionKey = "revision";
constexpr std::string_view kChangeKey = "change";
constexpr std::string_view kNoDataFolder = "aucun dossier de données";
// The largest whole number a phone's JavaScript reads exactly: revisions and
// versions beyond it were never written by this server.
constexpr std::int64_t kMaxExactInteger = (std::int64_t{1} << 53) - 1;
constexpr std::string_view kSessionsKey = "sessions";
constexpr std::string_view kAppliedKey = "applied_op_uuids";
constexpr std::string_view kAccountsKey = "comptes";
constexpr std::string_view kInvitationsKey = "invitations";

bool kept_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '_' || c == '-' || c == '.';
}

std::optional<Session> session_from_json(const Json& value, std::int64_t now_ms) {
  if (!value.is_object() || is_true(value, "revoquee")) return std::nullopt;
  const std::optional<std::int64_t> expires = integer_field(value, "expire_le_ms");
  if (!expires || *expires <= now_ms) return std::nullopt;
  Session session;
  session.token = string_field(value, "token");
  session.compte_id = string_field(value, "compte_id");
  session.identifiant = string_field(value, "identifiant");
  session.nom_complet = string_field(value, "nom_complet");
  session.role = string_field(value, "role");
  session.device_label = string_field(value, "device_label");
  session.cree_le_ms = integer_field(value, "cree_le_ms").value_or(0);
  // Without a last activity the session counts as idle since 1970.
  session.derniere_activite_ms = integer_field(value, "derniere_activite_ms").value_or(0);
  session.expire_le_ms = *expires;
  return session;
}

}  // namespace

std::string clean_name(std::string_view name, std::string_view fallback) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out += kept_char(c) ? static_cast<char>(c) : '_';
      continue;
    }
    // One "_" per character, whatever its encoded length.
    out += '_';
    while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) ++i;
  }
  const std::size_t first = out.find_first_not_of(" \t\r\n\f\v");
  const std::size_t last = out.find_last_not_of(" \t\r\n\f\v");
  out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
  const std::size_t start = out.find_first_not_of('.');
  const std::size_t end = out.find_last_not_of('.');
  out = start == std::string::npos ? std::string() : out.substr(start, end - start + 1);
  if (out.empty() || out.find("..") != std::string::npos) return std::string(fallback);
  return out;
}

std::optional<std::filesystem::path> state_file_path(
    const std::optional<std::filesystem::path>& app_data_dir, std::string_view package_id) {
  if (!app_data_dir || app_data_dir->empty()) return std::nullopt;
  return *app_data_dir / "VELDOR" / clean_name(package_id, kDefaultPackage) / "wifi_state.json";
}

Json state_file_content(const TeamState& state) {
  Json content = Json::object();
  Json sessions = Json::array();
  for (const Session& session : state.sessions) sessions.push_back(to_json(session));
  content["sessions"] = std::move(sessions);
  Json applied = Json::array();
  for (const std::string& op_uuid : state.applied_op_uuids) applied.push_back(op_uuid);
  content["applied_op_uuids"] = std::move(applied);
  content["revision"] = state.revision;
  Json queue = Json::array();
  for (const Json& change : state.mutation_queue) queue.push_back(change);
  content[kQueueKey] = std::move(queue);
  // A first access and the invitations used since the owner's last
  // publication, which the owner may not have pulled yet.
  content["comptes"] = state.comptes;
  content["invitations"] = state.invitations;
  return content;
}

void merge_state_file(TeamState& state, const Json& content, std::int64_t now_ms) {
  if (!content.is_object()) return;
  if (const Json* sessions = find_member(content, "sessions"); sessions && sessions->is_array()) {
    state.sessions.clear();
    for (const Json& value : *sessions) {
      if (auto session = session_from_json(value, now_ms)) state.sessions.push_back(*session);
    }
  }
  if (const Json* applied = find_member(content, "applied_op_uuids");
      applied && applied->is_array()) {
    state.applied_op_uuids.clear();
    for (const Json& value : *applied) {
      if (value.is_string()) state.applied_op_uuids.push_back(value.get<std::string>());
    }
  }
  if (const Json* revision = find_member(content, "revision"); revision && revision->is_number()) {
    const std::int64_t saved = integer_value(*revision).value_or(0);
    if (saved > 0 && saved <= kMaxExactInteger && static_cast<std::uint64_t>(saved) > state.revision) {
      state.revision = static_cast<std::uint64_t>(saved);
    }
  }
  // Only what a phone can change is taken back: the published lists keep the owner's decisions.
  if (const Json* comptes = find_member(content, "comptes")) {
    state.comptes = accounts::merge_team_accounts(state.comptes, *comptes);
  }
  if (const Json* invitations = find_member(content, "invitations")) {
    state.invitations = accounts::merge_team_invitations(state.invitations, *invitations);
  }
  const Json* queue = find_member(content, kQueueKey);
  if (queue != nullptr && queue->is_array() && state.mutation_queue.empty()) {
    for (const Json& change : *queue) {
      if (!change.is_object()) continue;
      // The published tables predate these changes: lay them over again.
      replay_change(state.tables, change);
      state.mutation_queue.push_back(change);
      // Applied, even when the list saying so was lost: a device resending it is told so.
      const std::string op_uuid = string_field(change, "op_uuid");
      if (!op_uuid.empty() && std::find(state.applied_op_uuids.begin(),
                                        state.applied_op_uuids.end(),
                                        op_uuid) == state.applied_op_uuids.end()) {
        state.applied_op_uuids.push_back(op_uuid);
      }
    }
    tables_changed(state);
  }
}

namespace {

std::filesystem::path set_aside_path(const std::filesystem::path& path, std::int64_t now_ms) {
  std::string instant = iso_timestamp(now_ms);
  for (char& c : instant) {
    if (c == ':') c = '-';
  }
  std::filesystem::path aside = path;
  aside += ".illisible-" + instant;
  return aside;
}

}  // namespace

std::filesystem::path journal_path(const std::filesystem::path& state_file) {
  return state_file.parent_path() / "wifi_state.journal";
}

namespace {

std::optional<std::string> read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Moved aside for the owner to look at, and reported in the status; false
// when it had to stay in place.
bool set_aside(TeamState& state, const std::filesystem::path& path, std::int64_t now_ms) {
  const std::filesystem::path aside = set_aside_path(path, now_ms);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  const std::string kept = utf8_from_path(ec ? path : aside);
  state.set_aside_file = state.set_aside_file.empty() ? kept : state.set_aside_file + " ; " + kept;
  if (ec) {
    // Left in place, it would be replaced by the next write.
    state.write_error =
        "Fichier d'état Wi-Fi illisible et impossible à mettre de côté : " + ec.message();
  }
  return !ec;
}

// Replays the journal's changes newer than the state file's revision.
void replay_journal(TeamState& state, const std::filesystem::path& path,
                    std::uint64_t file_revision, std::int64_t now_ms) {
  const std::optional<std::string> text = read_whole(path);
  if (!text) return;
  std::size_t pos = 0;
  std::size_t lines = 0;
  while (pos < text->size()) {
    const std::size_t end = text->find('\n', pos);
    if (end == std::string::npos) {
      // A line cut by a crash was never acknowledged; the next write starts afresh.
      state.journal_clean = false;
      break;
    }
    const Json line = parse_or_discarded(std::string_view(*text).substr(pos, end - pos),
                                         kStateFileDepth);
    pos = end + 1;
    const std::int64_t revision = integer_field(line, kRevisionKey).value_or(0);
    const Json* change = find_member(line, kChangeKey);
    if (revision <= 0 || revision > kMaxExactInteger || change == nullptr ||
        !change->is_object()) {
      // Left in place, it would be emptied by the next whole write.
      if (!set_aside(state, path, now_ms)) state.journal_kept_in_place = path;
      // What was replayed so far lives only in memory: the next write is whole.
      state.journal_clean = false;
      lines = 0;
      break;
    }
    ++lines;
    if (static_cast<std::uint64_t>(revision) <= file_revision) continue;
    // Already applied: an unreadable state file left in place is read again at each start.
    const std::string op_uuid = string_field(*change, "op_uuid");
    if (!op_uuid.empty() && std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(),
                                      op_uuid) != state.applied_op_uuids.end()) {
      continue;
    }
    replay_change(state.tables, *change);
    state.mutation_queue.push_back(*change);
    state.applied_op_uuids.push_back(string_field(*change, "op_uuid"));
    while (state.applied_op_uuids.size() > kRememberedOperations) {
      state.applied_op_uuids.pop_front();
    }
    state.revision = std::max(state.revision, static_cast<std::uint64_t>(revision));
  }
  state.journal_lines = lines;
  state.journal_bytes = lines > 0 ? pos : 0;
  tables_changed(state);
}

}  // namespace

namespace {

bool whole_number_in_range(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= kMaxExactInteger;
  if (value.is_number_integer()) {
    return value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= kMaxExactInteger;
  }
  return false;
}

// A queued change whose record carries a version no phone could have sent.
bool version_out_of_range(const Json& change) {
  const Json* record = find_member(change, "record");
  const Json* version = record == nullptr ? nullptr : find_member(*record, "version_enregistrement");
  return version != nullptr && !version->is_null() && !whole_number_in_range(*version);
}

struct StateSections {
  Json content = Json::object();
  std::vector<std::string> lost;
};

// Each section on its own: those of the wrong kind, out of range, or on a
// line that no longer reads are left out and named.
StateSections read_sections(std::string_view text) {
  StateSections sections;
  Json whole = parse_or_discarded(text, kStateFileDepth);
  const bool readable = whole.is_object();
  if (readable) {
    sections.content = std::move(whole);
  } else {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t end = std::min(text.find('\n', pos), text.size());
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      while (!line.empty() && (line.back() == ',' || line.back() == '\r' || line.back() == ' ')) {
        line.remove_suffix(1);
      }
      const Json section = parse_or_discarded("{" + std::string(line) + "}", kStateFileDepth);
      if (section.is_object() && section.size() == 1) sections.content.update(section);
    }
  }
  const auto lose = [&sections](std::string_view key) {
    sections.content.erase(std::string(key));
    sections.lost.emplace_back(key);
  };
  for (const std::string_view key : {kSessionsKey, kAppliedKey, kQueueKey, kAccountsKey,
                                     kInvitationsKey}) {
    const Json* section = find_member(sections.content, key);
    if (section != nullptr ? !section->is_array() : !readable) lose(key);
  }
  const Json* revision = find_member(sections.content, kRevisionKey);
  if (revision != nullptr ? !whole_number_in_range(*revision) : !readable) lose(kRevisionKey);
  if (Json* queue = sections.content.contains(std::string(kQueueKey))
                        ? &sections.content[std::string(kQueueKey)]
                        : nullptr) {
    Json kept = Json::array();
    for (Json& change : *queue) {
      if (!version_out_of_range(change)) kept.push_back(std::move(change));
    }
    if (kept.size() != queue->size()) sections.lost.emplace_back(kQueueKey);
    *queue = std::move(kept);
  }
  return sections;
}

}  // namespace

void load_state_file(TeamState& state, const std::optional<std::filesystem::path>& app_data_dir,
                     std::int64_t now_ms) {
  const std::optional<std::filesystem::path> path =
      state_file_path(app_data_dir, state.identifiant_paquet);
  if (!path || state.merged_state_files.contains(*path)) return;
  state.merged_state_files.insert(*path);
  std::uint64_t file_revision = 0;
  if (const std::optional<std::string> text = read_whole(*path)) {
    const StateSections sections = read_sections(*text);
    if (!sections.lost.empty()) {
      // Kept aside as it was, for the owner to look at; what still reads is taken back.
      set_aside(state, *path, now_ms);
      state.lost_state_sections.insert(state.lost_state_sections.end(), sections.lost.begin(),
                                       sections.lost.end());
      // Never written over while it stays in place.
      if (!state.write_error.empty()) state.merged_state_files.erase(*path);
    }
    merge_state_file(state, sections.content, now_ms);
    if (std::find(sections.lost.begin(), sections.lost.end(), kRevisionKey) != sections.lost.end()) {
      // One no phone has seen yet, past the changes taken back: phones fetch the data again.
      state.revision = std::max<std::uint64_t>(state.revision, state.mutation_queue.size()) + 1;
    }
    // Without its revision, every journal line is replayed; those applied already are skipped.
    file_revision = static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, integer_field(sections.content, kRevisionKey).value_or(0)));
  }
  // Changes accepted since the file was written whole, even when it was unreadable.
  replay_journal(state, journal_path(*path), file_revision, now_ms);
}

namespace {

// False (with `write_error` set) while an unreadable file or journal could
// not be moved aside: neither is ever written over.
bool may_write(TeamState& state, const std::filesystem::path& path) {
  if (state.journal_kept_in_place) {
    state.write_error = "Journal d'état Wi-Fi illisible conservé tel quel : " +
                        utf8_from_path(*state.journal_kept_in_place);
    return false;
  }
  if (state.set_aside_file.empty() || state.merged_state_files.contains(path)) return true;
  state.write_error = "Fichier d'état Wi-Fi illisible conservé tel quel : " + utf8_from_path(path);
  return false;
}

}  // namespace

namespace {

// One section per line, so that a damaged line loses that section only.
std::string state_file_text(const TeamState& state) {
  const Json content = state_file_content(state);
  std::string text = "{";
  for (auto it = content.begin(); it != content.end(); ++it) {
    if (it != content.begin()) text += ',';
    text += '\n';
    text += dump_compact(Json(it.key()));
    text += ':';
    text += dump_compact(it.value());
  }
  return text + "\n}\n";
}

}  // namespace

std::optional<std::string> unwritable_data_folder(
    const TeamState& state, const std::optional<std::filesystem::path>& app_data_dir) {
  const std::optional<std::filesystem::path> path =
      state_file_path(app_data_dir, state.identifiant_paquet);
  if (!path) return std::string(kNoDataFolder);
  // As large as the state the server is about to keep: an empty file would
  // still fit on a full disk.
  std::filesystem::path probe = *path;
  probe += ".essai";
  const bool written = write_private_file_atomically(probe, state_file_text(state));
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  if (written) return std::nullopt;
  return "dossier de données non inscriptible (" + utf8_from_path(path->parent_path()) + ")";
}

bool save_state(const Context& context) {
  TeamState& state = context.state;
  const std::optional<std::filesystem::path> path =
      state_file_path(context.app_data_dir, state.identifiant_paquet);
  if (!path) {
    state.write_error = "Écriture impossible du fichier d'état Wi-Fi : " + std::string(kNoDataFolder);
    return false;
  }
  if (!may_write(state, *path)) return false;
  const std::string text = state_file_text(state);
  if (!write_private_file_atomically(*path, text)) {
    state.write_error = "Écriture impossible du fichier d'état Wi-Fi : " + utf8_from_path(*path);
    return false;
  }
  state.whole_file_bytes = text.size();
  // The file now holds every change: the journal's lines are below its
  // revision and skipped at the next start even if emptying it fails.
  if (state.journal_lines > 0 || !state.journal_clean) {
    if (write_private_file_atomically(journal_path(*path), "")) {
      state.journal_lines = 0;
      state.journal_bytes = 0;
      state.journal_clean = true;
    }
  }
  state.write_error.clear();
  return true;
}

bool save_changes(const Context& context, std::size_t count) {
  TeamState& state = context.state;
  const std::optional<std::filesystem::path> path =
      state_file_path(context.app_data_dir, state.identifiant_paquet);
  if (!path) return save_state(context);
  const bool folding_due = state.journal_lines >= kJournalLinesBeforeFolding &&
                           state.journal_bytes >= state.whole_file_bytes;
  if (!state.journal_clean || folding_due || count == 0 || count > state.mutation_queue.size() ||
      count > state.revision) {
    return save_state(context);
  }
  if (!may_write(state, *path)) return false;
  std::string lines;
  const std::size_t first = state.mutation_queue.size() - count;
  for (std::size_t i = 0; i < count; ++i) {
    // As the object {"revision":…,"change":…} dumps, without copying the change.
    lines += "{\"";
    lines += kRevisionKey;
    lines += "\":";
    lines += std::to_string(state.revision - count + 1 + i);
    lines += ",\"";
    lines += kChangeKey;
    lines += "\":";
    lines += dump_compact(state.mutation_queue[first + i]);
    lines += "}\n";
  }
  bool cut_back = true;
  if (!append_private_file_durably(journal_path(*path), lines, cut_back)) {
    state.journal_clean = cut_back;
    state.write_error = "Écriture impossible du journal d'état Wi-Fi : " +
                        utf8_from_path(journal_path(*path));
    return false;
  }
  state.journal_lines += count;
  state.journal_bytes += lines.size();
  state.write_error.clear();
  return true;
}

}  // namespace solvane::team_server
