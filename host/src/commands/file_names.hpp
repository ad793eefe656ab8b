// Cleaning of folder and file names chosen by the page before they touch the
// disk, and decoding of the base64 content it sends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solvane::host {

// Every character other than an ASCII letter, digit, space, "_", "-" or "."
// becomes one "_"; blanks trimmed; leading and trailing dots removed. An
// empty result, or one holding "..", gives `fallback`.
std::string clean_name(std::string_view name, std::string_view fallback);

// Standard base64; decoding stops at the first "="; padding optional; any
// other character outside the alphabet makes the whole text invalid.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace solvane::host
