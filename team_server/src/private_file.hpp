// Files only their owner may read, replaced whole so a reader never sees half of one.
#pragma once

#include <filesystem>
#include <string_view>

namespace solvane::team_server {

// Creates the folder when missing, writes a temporary file readable by its
// owner only, flushes it to disk and renames it over `path`. False on any failure.
bool write_private_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace solvane::team_server
