// The one table of operations exported to JavaScript and to the command
// line, gathered from each area. Each entry decodes its positional arguments,
// calls the plain C++ rule and encodes the result; no exception leaves
// `call_json`.
#include "solvane/api.hpp"

#include "api/json_codec.hpp"
#include "api/operations.hpp"

namespace solvane {
namespace {

const api::OperationTable& operations() {
  static const api::OperationTable kOperations = [] {
    api::OperationTable table;
    api::add_modules_operations(table);
    api::add_accounts_operations(table);
    api::add_workspace_operations(table);
    api::add_documents_operations(table);
    api::add_exchange_operations(table);
    api::add_learning_operations(table);
    return table;
  }();
  return kOperations;
}
Json failure(std::string message) { return Json{{"ok", false}, {"erreur", std::move(message)}}; }

}  // namespace

Json call_json(std::string_view name, const Json& args) {
  for (const auto& [op_name, op] : operations()) {
    if (op_name != name) continue;
    if (!args.is_array() && !args.is_null()) {
      return failure("Les arguments doivent être une liste JSON.");
    }
    try {
      return Json{{"ok", true}, {"resultat", op(args)}};
    } catch (const api::BadArgument& e) {
      return failure(e.what());
    } catch (const std::exception&) {
      return failure("L'opération " + std::string(name) + " a échoué sur des arguments invalides.");
    }
  }
  return failure("Opération inconnue : " + std::string(name) + ".");
}

std::string call(std::string_view name, std::string_view args_json) {
  Json args;
  try {
    args = args_json.empty() ? Json::array() : Json::parse(args_json);
  } catch (const std::exception&) {
    return failure("Arguments illisibles : JSON invalide.").dump();
  }
  return call_json(name, args).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> operation_names() {
  std::vector<std::string> names;
  for (const auto& [name, op] : operations()) names.emplace_back(name);
  return names;
}

}  // namespace solvane
