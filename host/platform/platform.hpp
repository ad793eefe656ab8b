// What the host needs from the operating system. One implementation per
// platform lives beside this file; nothing else in the host knows the OS.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::host::platform {

// The folder under which saved documents go: the user's Documents folder,
// or the nearest stand-in the machine offers.
std::filesystem::path documents_base();

// The per-user application data folder (state file, updates, web view data).
std::filesystem::path local_app_data();

// Opens a file or an address with the program the user chose for it, without
// waiting. Answers the system's description of the failure, if any.
std::optional<std::string> open_detached(std::string_view path_or_url);

// A text that identifies this installation of the operating system, or
// nothing when the machine does not tell.
std::optional<std::string> machine_identifier();

}  // namespace solvane::host::platform
