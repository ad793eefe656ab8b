// Lower case as browsers give it (String.prototype.toLowerCase): Unicode's
// full, locale-independent mapping, so an identifiant typed on a phone
// matches the one the principal stored.
#pragma once

#include <string>
#include <string_view>

namespace solvane::team_server {

// Invalid UTF-8 is replaced with U+FFFD first.
std::string unicode_lower(std::string_view text);

}  // namespace solvane::team_server
