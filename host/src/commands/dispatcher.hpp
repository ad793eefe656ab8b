// The one table of host commands: name -> handler over a JSON argument object.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "commands/command_result.hpp"
#include "commands/local_commands.hpp"

namespace solvane::host {

class CommandTable {
 public:
  using Handler = std::function<CommandResult(const Json& args)>;

  // The commands every host offers; others (team server, updates) are added
  // by their owners at start-up.
  CommandTable();

  // `required` names text arguments without which the command is refused
  // before its handler runs.
  void add(std::string_view name, Handler handler, std::vector<std::string> required = {});
  // Unknown names fail with a French sentence; handlers never let an
  // exception out.
  CommandResult run(std::string_view name, const Json& args) const;

 private:
  struct Entry {
    std::string name;
    Handler handler;
    std::vector<std::string> required;
  };
  std::vector<Entry> handlers_;
};

}  // namespace solvane::host
