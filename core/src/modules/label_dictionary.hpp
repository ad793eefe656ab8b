// Short labels known by field key, for fields whose label alone does not
// shorten well.
#pragma once

#include <optional>
#include <string_view>

namespace solvane::modules::labels {

// The short label of a field key, compared in lower case.
std::optional<std::string_view> dictionary_label(std::string_view key);

}  // namespace solvane::modules::labels
