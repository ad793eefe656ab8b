// Everything the host builds before its window opens: the team server state,
// which lives as long as the process, and the table of host commands.
#pragma once

#include <filesystem>
#include <memory>

#include "commands/dispatcher.hpp"
#include "solvane/team_server/server.hpp"

namespace solvane::host {

class HostContext {
 public:
  HostContext();

  const CommandTable& commands() const { return commands_; }
  team_server::TeamServer& team_server() { return *team_server_; }
  // LOCALAPPDATA/VELDOR/<package>: state file, updates, web view data.
  std::filesystem::path data_folder() const;

 private:
  std::unique_ptr<team_server::TeamServer> team_server_;
  CommandTable commands_;
};

}  // namespace solvane::host
