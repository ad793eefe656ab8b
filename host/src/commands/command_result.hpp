// The answer of a host command: nothing, one text, or a French error text.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace solvane::host {

struct CommandResult {
  bool ok = true;
  std::optional<std::string> value;  // when ok: the result text, if the command has one
  std::string error;                 // when not ok: the message shown to the user

  static CommandResult nothing() { return {}; }
  static CommandResult text(std::string v) { return {true, std::move(v), {}}; }
  static CommandResult failure(std::string message) {
    return {false, std::nullopt, std::move(message)};
  }
};

}  // namespace solvane::host
