// The operation tables of each area, gathered by api.cpp into the one table
// exported to JavaScript and the command line.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "solvane/api.hpp"

namespace solvane::api {

using Operation = std::function<Json(const Json& args)>;
using OperationTable = std::vector<std::pair<std::string_view, Operation>>;

void add_modules_operations(OperationTable& table);
void add_accounts_operations(OperationTable& table);
void add_workspace_operations(OperationTable& table);
void add_documents_operations(OperationTable& table);
void add_exchange_operations(OperationTable& table);
void add_learning_operations(OperationTable& table);

}  // namespace solvane::api
