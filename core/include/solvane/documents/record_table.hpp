// A table of records: the module's list columns (more of its fields in
// landscape), each cell as the list shows it, with its resolved layout, and a
// totals row under the amount columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/alignment.hpp"
#include "solvane/documents/model.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::documents {

// The keys of the table's columns in that orientation.
std::vector<std::string> table_columns(const modules::ModuleDef& module, Orientation orientation);

A4Document record_table(const modules::ModuleDef& module, const std::vector<Record>& records,
                        const Structure& structure, std::string_view currency,
                        const AlignmentPreferences& prefs, std::string_view today,
                        Orientation orientation, std::string_view title);

}  // namespace solvane::documents
