// The blank paper form of a module: numbered empty rows under a few of its
// fields, filled in by hand in the field and typed in later.
#pragma once

#include <string_view>

#include "solvane/documents/model.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {

A4Document blank_form(const modules::ModuleDef& module, const Structure& structure,
                      Orientation orientation, std::string_view today);

}  // namespace solvane::documents
