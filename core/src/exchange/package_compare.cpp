#include "solvane/exchange/package_compare.hpp"

#include <string>
#include <unordered_map>

namespace solvane::exchange {
namespace {

double version_of(const Record& r) {
  const Value& v = r.get("version_enregistrement");
  return v.is_number() ? v.as_number() : 1.0;
}

// The record as compared: the instant and operation id of its last write do
// not count as content. A property the record lacks goes at the end, as it
// would when set on a stored record.
Record comparable(Record r) {
  r.set("modifie_le", std::string());
  r.set("op_uuid", std::string());
  return r;
}

}  // namespace

PackageComparison compare_package_table(const std::vector<Record>& local,
                                        const std::vector<Record>& incoming) {
  std::unordered_map<std::string, std::size_t> by_id;
  for (std::size_t i = 0; i < local.size(); ++i) {
    const Value& id = local[i].get("id");
    if (id.is_text()) by_id.emplace(id.as_text(), i);
  }
  PackageComparison out;
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    const Value& id = incoming[i].get("id");
    const auto found = id.is_text() ? by_id.find(id.as_text()) : by_id.end();
    if (found == by_id.end()) {
      out.added.push_back(i);
      continue;
    }
    const Record& mine = local[found->second];
    const double theirs = version_of(incoming[i]);
    const double ours = version_of(mine);
    if (theirs > ours) {
      out.replaced.push_back(i);
    } else if (theirs == ours && !(comparable(mine) == comparable(incoming[i]))) {
      out.conflicts.push_back({found->second, i});
    }
  }
  return out;
}

}  // namespace solvane::exchange
