// Operations of the records workspace: list rules, CSV, form layout.
#include "api/json_codec.hpp"
#include "api/operations.hpp"

namespace solvane::api {

void add_workspace_operations(OperationTable& /*table*/) {}

}  // namespace solvane::api
