#include "solvane/exchange/package_compare.hpp"

#include <optional>
#include <string>
#include <unordered_map>

#include "solvane/value.hpp"

namespace solvane::exchange {
namespace {

// The id as the store keys it: the text 5 and the number 5 are two records.
std::optional<std::string> id_key(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find("id");
  if (it == record.end() || !(it->is_string() || it->is_number())) return std::nullopt;
  return it->dump();
}

// The record as compared: the instant and operation id of its last write do
// not count as content. A property the record lacks goes at the end, as it
// would when set on a stored record.
std::string comparable(Json record) {
  record["modifie_le"] = "";
  record["op_uuid"] = "";
  return record.dump();
}

}  // namespace

double record_version(const Json& record) {
  if (!record.is_object()) return 1.0;
  const auto it = record.find("version_enregistrement");
  if (it == record.end()) return 1.0;
  std::optional<double> v;
  if (it->is_number()) v = value_as_number(Value(it->get<double>()));
  if (it->is_string()) v = value_as_number(Value(it->get<std::string>()));
  return v.value_or(1.0);
}

PackageComparison compare_package_table(const Json& local, const Json& incoming) {
  PackageComparison out;
  if (!incoming.is_array()) return out;
  std::unordered_map<std::string, std::size_t> by_id;
  if (local.is_array()) {
    for (std::size_t i = 0; i < local.size(); ++i) {
      if (const auto key = id_key(local[i])) by_id.emplace(*key, i);
    }
  }
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    const Json& theirs = incoming[i];
    if (!theirs.is_object()) continue;
    const auto key = id_key(theirs);
    const auto found = key ? by_id.find(*key) : by_id.end();
    if (found == by_id.end()) {
      out.added.push_back(i);
      continue;
    }
    const Json& mine = local[found->second];
    const double their_version = record_version(theirs);
    const double our_version = record_version(mine);
    if (their_version > our_version) {
      out.replaced.push_back(i);
    } else if (their_version == our_version && comparable(mine) != comparable(theirs)) {
      out.conflicts.push_back({found->second, i});
    }
  }
  return out;
}

}  // namespace solvane::exchange
