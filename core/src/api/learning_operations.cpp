// Operations of the updates screen: version comparison and the application's
// short name on the update service.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/learning/versions.hpp"

namespace solvane::api {

void add_learning_operations(OperationTable& table) {
  table.emplace_back("compare_versions", [](const Json& a) {
    return Json(learning::compare_versions(text_arg(a, 0), text_arg(a, 1)));
  });
  table.emplace_back("application_slug", [](const Json& a) {
    return Json(learning::application_slug(text_arg(a, 0)));
  });
}

}  // namespace solvane::api
