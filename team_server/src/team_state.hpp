// Everything the team server knows, guarded by one lock held by every API
// request and every host command for their whole work.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "guesses.hpp"
#include "json.hpp"
#include "solvane/team_server/server.hpp"

namespace solvane::team_server {

inline constexpr std::uint16_t kDefaultPort = 47820;

struct Session {
  std::string token;
  std::string compte_id;
  std::string identifiant;
  std::string nom_complet;
  std::string role;
  std::string device_label;
  std::int64_t cree_le_ms = 0;
  std::int64_t derniere_activite_ms = 0;
  std::int64_t expire_le_ms = 0;
  bool revoquee = false;
};

Json to_json(const Session& session);

struct TeamState {
  std::string app_nom = "VELDOR";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.veldor.app";
  Json structure;  // null until a snapshot brings one
  Json comptes = Json::array();
  Json invitations = Json::array();
  Json tables = Json::object();
  Json tombstones = Json::array();
  std::vector<Session> sessions;
  // The owner's lists as last published, against which a phone's changes are told apart.
  Json published_comptes = Json::array();
  Json published_invitations = Json::array();
  std::deque<Json> mutation_queue;  // accepted, not yet acknowledged by the owner, oldest first
  std::deque<std::string> applied_op_uuids;
  std::uint64_t revision = 0;
  bool running = false;
  std::string ip = "127.0.0.1";
  std::uint16_t port = kDefaultPort;
  // State files already merged: afterwards memory is newer than the file.
  std::set<std::filesystem::path> merged_state_files;
  // The last state file write's failure, "" once a write succeeds again.
  std::string write_error;
  // Where an unreadable state file was moved, reported in the status.
  std::string set_aside_file;
  // The sections of a damaged state file that could not be taken back, reported in the status.
  std::vector<std::string> lost_state_sections;
  // An unreadable journal that could not be moved: never written over.
  std::optional<std::filesystem::path> journal_kept_in_place;
  // The tables and tombstones as the snapshot route sends them; null once
  // either changes.
  std::shared_ptr<const std::string> snapshot_tail;
  GuessLimiter guesses;
  // Changes appended to the journal since the state file was last written
  // whole, and their bytes; false when the journal may end with a torn line.
  std::size_t journal_lines = 0;
  std::size_t journal_bytes = 0;
  bool journal_clean = true;
  // The size of the state file as last written whole.
  std::size_t whole_file_bytes = 0;
};

// Every change of the tables or tombstones goes through here.
inline void tables_changed(TeamState& state) { state.snapshot_tail.reset(); }

// What a request handler or host command works with, under the lock.
struct Context {
  TeamState& state;
  const RandomSource& random;
  const std::optional<std::filesystem::path>& app_data_dir;
  std::int64_t now_ms;
  std::string_view peer;  // the requesting device's address; empty for host commands
};

// Writes the state file whole and durably, emptying the journal; false (and
// `write_error` set) when it could not, or when there is no data folder.
bool save_state(const Context& context);
// Makes the `count` newest queued changes durable, each having raised the
// revision by one: their lines appended to the journal under one flush, or
// the whole file when the journal is due for folding in. False (and
// `write_error` set) when it could not, in which case the caller undoes them.
bool save_changes(const Context& context, std::size_t count);

}  // namespace solvane::team_server
