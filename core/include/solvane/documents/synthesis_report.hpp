// The synthesis report: one row per module with its record count and key
// figures, printed from the dashboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/model.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::documents {

// Which device prints the report, for its "Appareil" box.
struct ReportDevice {
  bool secondary = false;    // a collaborator's device working on the team's tables
  std::string device_label;  // "SLV-0A1B2C3D"; empty when unknown
};

// `records_per_module` holds each module's records in catalogue order; a
// module missing from the end has none.
A4Document synthesis_report(const std::vector<std::vector<Record>>& records_per_module,
                            const Structure& structure, std::string_view currency,
                            const ReportDevice& device, std::string_view today,
                            Orientation orientation);

// "<label> : <value>" of each key figure over `records`, joined by " · ";
// "—" for a module without key figures.
std::string kpi_text(const modules::ModuleDef& module, const std::vector<Record>& records,
                     std::string_view currency);

}  // namespace solvane::documents
