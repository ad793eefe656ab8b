// Merging one table of a sync package into this device's records: what is
// new, what the other device changed last, and what both changed at once.
#pragma once

#include <cstddef>
#include <vector>

#include "solvane/value.hpp"

namespace solvane::exchange {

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

// Each package record against the local record of the same `id`: missing
// locally → added; higher `version_enregistrement` → replaced; same version
// with other content (`modifie_le` and `op_uuid` aside, properties in their
// stored order) → conflict; lower version → left alone. A missing version
// counts as 1.
PackageComparison compare_package_table(const std::vector<Record>& local,
                                        const std::vector<Record>& incoming);

}  // namespace solvane::exchange
