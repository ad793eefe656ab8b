// The host commands that need no team server: saving a file for the user,
// opening a WhatsApp conversation, and the device source.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "commands/command_result.hpp"

namespace solvane::host {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kDefaultFolderName = "VELDOR";
inline constexpr std::string_view kDefaultFileName = "document-veldor.pdf";
// Only WhatsApp conversations may leave the application.
inline constexpr std::string_view kWhatsAppPrefix = "https://wa.me/";
inline constexpr std::string_view kDeviceSourceFallback = "POSTE-LOCAL-FALLBACK";

CommandResult save_local_file(const Json& args);
CommandResult open_external_url(const Json& args);
CommandResult read_device_source(const Json& args);

}  // namespace solvane::host
