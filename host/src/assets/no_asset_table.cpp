// An empty table, for builds that embed no front end: the team server then
// answers 404 for its files, as for any missing file.
#include "assets/asset_table.hpp"

namespace solvane::host {

std::span<const EmbeddedAsset> embedded_assets() { return {}; }

std::optional<std::string> read_asset(std::string_view /*path*/) { return std::nullopt; }

}  // namespace solvane::host
