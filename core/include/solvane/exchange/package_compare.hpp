// Merging one table of a sync package into this device's records: what is
// new, what the other device changed last, and what both changed at once.
// Records are taken as JSON objects, whatever properties they hold.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace solvane::exchange {

using Json = nlohmann::ordered_json;

struct PackageConflict {
  std::size_t local = 0;     // index in the local records
  std::size_t incoming = 0;  // index in the package's records
};

// Indexes into the records given, so the caller keeps each record exactly as
// it came.
struct PackageComparison {
  std::vector<std::size_t> added;     // package records with no local record of their id
  std::vector<std::size_t> replaced;  // package records with a higher version
  std::vector<PackageConflict> conflicts;
};

// A record's `version_enregistrement`: a number, or a text that reads as one;
// missing or unreadable counts as 1.
double record_version(const Json& record);

// Each package record against the local record of the same `id` (a text or a
// number, matched with its type, as the store keys it): missing locally →
// added; higher version → replaced; same version with another JSON text
// (`modifie_le` and `op_uuid` emptied, properties in their stored order) →
// conflict; lower version → left alone. Arrays that are not arrays and
// elements that are not objects count as no records.
PackageComparison compare_package_table(const Json& local, const Json& incoming);

}  // namespace solvane::exchange
