// The one entry into the rules core for JavaScript and the command line:
// an operation name and its positional arguments as a JSON array, answered by
// {"ok": true, "resultat": ...} or {"ok": false, "erreur": "..."}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace solvane {

using Json = nlohmann::ordered_json;

Json call_json(std::string_view name, const Json& args);
std::string call(std::string_view name, std::string_view args_json);
// The names of every operation, in table order.
std::vector<std::string> operation_names();

}  // namespace solvane
