// What the host needs from the operating system. One implementation per
// platform lives beside this file; nothing else in the host knows the OS.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::host::platform {

// The folder under which saved documents go: the user's Documents folder,
// or the nearest stand-in the machine offers.
std::filesystem::path documents_base();

// Writes `bytes` as the whole file (created, or replacing one), flushes them
// to the disk and closes it, checking each step: a full disk is only told at
// the flush or the close. On failure the half-written file is removed and the
// system's description of the failure answered.
std::optional<std::string> write_file_durably(const std::filesystem::path& file,
                                              std::string_view bytes);

// A setting given to the program through its environment, when it is set
// and not empty.
std::optional<std::string> setting(const char* name);

// The per-user application data folder (state file, updates, web view data).
std::filesystem::path local_app_data();

// Opens a file or an address with the program the user chose for it, without
// waiting. Answers the system's description of the failure, if any.
std::optional<std::string> open_detached(std::string_view path_or_url);

// A text that identifies this installation of the operating system, or
// nothing when the machine does not tell.
std::optional<std::string> machine_identifier();

// A child process that ran to its end, or could not be started.
struct ProcessRun {
  std::optional<std::string> start_failure;  // the system's description, when it never ran
  int exit_code = 0;                         // non-zero also when a signal ended it
  std::string out;
  std::string err;
};

// Runs `program` (a full path, or a bare name found on the search path) with
// exactly `args` (no shell in between, no console window), captures its two
// output streams and waits for its end.
ProcessRun run_captured(std::string_view program, const std::vector<std::string>& args);

// The command-line transfer program: on Windows the system folder's curl.exe
// by its full path, elsewhere curl from the search path.
std::string_view transfer_program();

// Starts a verified installer without waiting for it. Answers the system's
// description of the failure, if any.
std::optional<std::string> start_installer(const std::filesystem::path& file);

}  // namespace solvane::host::platform
