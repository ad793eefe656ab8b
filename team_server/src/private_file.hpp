// Files only their owner may read, replaced whole so a reader never sees half of one.
#pragma once

#include <filesystem>
#include <string_view>

namespace solvane::team_server {

// Creates the folder when missing, writes a temporary file readable by its
// owner only, flushes it to disk and renames it over `path`. False on any failure.
bool write_private_file_atomically(const std::filesystem::path& path, std::string_view content);

// Appends `content` to the file (created readable by its owner only) and
// flushes it to disk. On failure the file is cut back to its former length
// when it can be; `cut_back` tells whether it was. False on any failure.
bool append_private_file_durably(const std::filesystem::path& path, std::string_view content,
                                 bool& cut_back);

}  // namespace solvane::team_server
