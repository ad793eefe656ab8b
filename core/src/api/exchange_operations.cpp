// Operations of data exchange between devices: merging a sync package.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/exchange/package_compare.hpp"

namespace solvane::api {

void add_exchange_operations(OperationTable& table) {
  OperationTable ops = {
      // Answers positions in the two lists: the caller writes the records
      // exactly as they came, whatever properties they hold.
      {"compare_package_table",
       [](const Json& a) {
         const exchange::PackageComparison c =
             exchange::compare_package_table(records_arg(a, 0), records_arg(a, 1));
         Json conflicts = Json::array();
         for (const auto& k : c.conflicts) {
           conflicts.push_back(Json{{"local", k.local}, {"distant", k.incoming}});
         }
         return Json{{"ajoutes", c.added}, {"remplaces", c.replaced}, {"conflits", conflicts}};
       }},
  };
  for (auto& op : ops) table.push_back(std::move(op));
}

}  // namespace solvane::api
