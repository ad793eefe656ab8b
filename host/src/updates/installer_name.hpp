// The name an installer is saved under, from the name the manifest gives.
#pragma once

#include <string>
#include <string_view>

namespace solvane::host::updates {

inline constexpr std::string_view kDefaultInstallerName = "veldor-update-setup.exe";

// The file-name rule of saved documents, with its own default, then ".exe"
// added unless the name already ends with it in any letter case.
std::string installer_file_name(std::string_view requested);

}  // namespace solvane::host::updates
