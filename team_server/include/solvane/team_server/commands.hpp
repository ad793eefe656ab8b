// The host commands that drive the team server, each taking the command's
// JSON argument object.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "solvane/team_server/server.hpp"

namespace solvane::team_server {

// On success `value` holds the result text, or nothing for commands that
// answer nothing; on failure `error` holds the French message.
struct CommandResult {
  bool ok = true;
  std::optional<std::string> value;
  std::string error;
};

bool is_team_command(std::string_view name);
// Every team server command's name.
std::span<const std::string_view> team_command_names();
CommandResult run_team_command(TeamServer& server, std::string_view name,
                               const nlohmann::ordered_json& args);

}  // namespace solvane::team_server
