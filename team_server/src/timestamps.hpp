#pragma once

#include <cstdint>
#include <string>

namespace solvane::team_server {

// UTC as AAAA-MM-JJTHH:MM:SS.mmmZ, the form the front end writes.
std::string iso_timestamp(std::int64_t ms_since_epoch);

}  // namespace solvane::team_server
