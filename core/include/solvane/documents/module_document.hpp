// The documents of the module screen: a blank form, a record's card, or a
// table of records, chosen by the request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/alignment.hpp"
#include "solvane/documents/model.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::documents {

struct DocumentRequest {
  std::string titre;
  std::vector<Record> records;
  DocumentType type = DocumentType::Liste;
  Orientation orientation = Orientation::Portrait;
};

A4Document module_document(const modules::ModuleDef& module, const Structure& structure,
                           std::string_view currency, const AlignmentPreferences& prefs,
                           const DocumentRequest& request, std::string_view today);

}  // namespace solvane::documents
