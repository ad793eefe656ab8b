#include "binary_stdio.hpp"

namespace solvane {

// POSIX streams never translate line ends.
void use_binary_standard_streams() {}

}  // namespace solvane
