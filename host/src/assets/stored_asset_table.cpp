// The table of the Windows programs: files stored as they are, answered
// without decompression.
#include "assets/asset_table.hpp"

namespace solvane::host {

std::optional<std::string> read_asset(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  for (const EmbeddedAsset& asset : embedded_assets()) {
    if (asset.path == nullptr || std::string_view(asset.path).substr(1) != path) continue;
    return std::string(reinterpret_cast<const char*>(asset.data), asset.size);
  }
  return std::nullopt;
}

}  // namespace solvane::host
