#pragma once

#include <vector>

#include "solvane/modules/catalogue.hpp"

namespace solvane::modules {

// Builds the five module definitions; catalogue() keeps the one copy.
std::vector<ModuleDef> build_catalogue();

}  // namespace solvane::modules
