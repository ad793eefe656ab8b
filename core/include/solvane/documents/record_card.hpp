// The card of one record: its fields as label and value boxes, and for a
// financial document the amount written out in words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "solvane/documents/model.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::documents {

// `title` empty gives the module's central object.
A4Document record_card(const modules::ModuleDef& module, const Record& record,
                       const Structure& structure, std::string_view currency,
                       std::string_view today, Orientation orientation,
                       std::string_view title = {});

// Whether the module's object, the title or the table speak of money changing hands.
bool is_financial_document(const modules::ModuleDef& module, std::string_view title);

// The amount a financial card writes out: the first positive amount among the
// usual totals, else the first positive amount field.
std::optional<double> amount_to_write_out(const modules::ModuleDef& module, const Record& record);

// A record's reference on its documents: its first list column, else the
// first 8 characters of its id; nothing when both are blank.
std::optional<std::string> record_reference(const modules::ModuleDef& module, const Record& record);

}  // namespace solvane::documents
