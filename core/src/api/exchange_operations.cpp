// Operations of data exchange between devices: merging a sync package.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/exchange/package_compare.hpp"

namespace solvane::api {
namespace {

// A table of records: every element an object, as the store holds them.
const Json& records_of(const Json& args, std::size_t i) {
  const Json& records = array_arg(args, i);
  for (const Json& r : records) {
    if (!r.is_object()) throw BadArgument("Un enregistrement doit être un objet JSON.");
  }
  return records;
}

}  // namespace

void add_exchange_operations(OperationTable& table) {
  OperationTable ops = {
      // Answers positions in the two lists: the caller writes the records
      // exactly as they came, whatever properties they hold.
      {"compare_package_table",
       [](const Json& a) {
         const exchange::PackageComparison c =
             exchange::compare_package_table(records_of(a, 0), records_of(a, 1));
         Json conflicts = Json::array();
         for (const auto& k : c.conflicts) {
           conflicts.push_back(Json{{"local", k.local}, {"distant", k.incoming}});
         }
         return Json{{"ajoutes", c.added}, {"remplaces", c.replaced}, {"conflits", conflicts}};
       }},
      // The version the comparison reads, for the conflict window and its resolution.
      {"record_version",
       [](const Json& a) { return number_to_json(exchange::record_version(object_arg(a, 0))); }},
  };
  for (auto& op : ops) table.push_back(std::move(op));
}

}  // namespace solvane::api
