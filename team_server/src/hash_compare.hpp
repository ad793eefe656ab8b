#pragma once

#include <string_view>

namespace solvane::team_server {

// Equal length and equal bytes, looking at every byte whatever the
// differences, so the time taken tells nothing about where they differ.
bool hashes_equal(std::string_view a, std::string_view b);

}  // namespace solvane::team_server
