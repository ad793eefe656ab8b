// The command-line programs speak JSON lines ending in LF on every system:
// Windows would otherwise turn each "\n" written into "\r\n".
#pragma once

namespace solvane {

void use_binary_standard_streams();

}  // namespace solvane
