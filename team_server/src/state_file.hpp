// The team state file: sessions, applied operation identifiers, revision and
// the changes not yet pulled, so that a restart of the principal loses none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "team_state.hpp"

namespace solvane::team_server {

// File and folder names: ASCII letters, digits, space, "_", "-" and "." kept,
// anything else one "_"; trimmed, outer dots removed; `fallback` when that
// leaves nothing or holds "..".
std::string clean_name(std::string_view name, std::string_view fallback);

// <app data>/VELDOR/<package identifier>/wifi_state.json, or nothing without app data.
std::optional<std::filesystem::path> state_file_path(
    const std::optional<std::filesystem::path>& app_data_dir, std::string_view package_id);

Json state_file_content(const TeamState& state);
// Takes the file's unexpired, unrevoked sessions, its identifiers, the larger
// revision, and its queued changes when memory holds none.
void merge_state_file(TeamState& state, const Json& content, std::int64_t now_ms);
// Nothing when the state file's folder takes a write of the state as it
// stands, else why not ("aucun dossier de données", "dossier de données non
// inscriptible (<folder>)").
std::optional<std::string> unwritable_data_folder(
    const TeamState& state, const std::optional<std::filesystem::path>& app_data_dir);
// wifi_state.journal beside the state file: one line per change accepted
// since the file was last written whole.
std::filesystem::path journal_path(const std::filesystem::path& state_file);
// Once per file and process, the file and then its journal: afterwards
// memory is newer than both.
void load_state_file(TeamState& state, const std::optional<std::filesystem::path>& app_data_dir,
                     std::int64_t now_ms);

}  // namespace solvane::team_server
