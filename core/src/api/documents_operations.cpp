// Operations of the A4 documents.
#include "api/json_codec.hpp"
#include "api/operations.hpp"

namespace solvane::api {

void add_documents_operations(OperationTable& /*table*/) {}

}  // namespace solvane::api
