// The two update commands: fetching the update manifest, and downloading,
// checking and starting the installer. Both accept only addresses of the
// update service and run their transfer on a background worker.
#pragma once

#include <string>

#include "commands/command_result.hpp"
#include "commands/local_commands.hpp"

namespace solvane::host {

struct UpdateSettings {
  std::string service_host;  // the update service's domain, without "www."
};

// The service host this program was built for.
UpdateSettings built_in_update_settings();

// verifier_manifeste_maj_http {url}
CommandResult check_update_manifest(const Json& args, const UpdateSettings& settings);
// telecharger_et_lancer_maj_exe {url, nomFichier, sha256Attendu}
CommandResult download_and_launch_installer(const Json& args, const UpdateSettings& settings);

}  // namespace solvane::host
