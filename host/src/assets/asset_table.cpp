/*
 * Finds a file of the generated table by path and Brotli-decompresses it into a string of exactly
 * the size it is served at; a failed or short decode gives nullopt.
 */
#include "assets/asset_table.hpp"

#include <brotli/decode.h>

namespace solvane::host {

std::optional<std::string> read_asset(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  for (const EmbeddedAsset& asset : embedded_assets()) {
    // Table paths start with "/", so their first byte is dropped before comparing with the
    // slash-stripped request.
    if (asset.path == nullptr || std::string_view(asset.path).substr(1) != path) continue;
    std::string out(asset.original_size, '\0');
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(asset.size, asset.data, &size,
                                reinterpret_cast<uint8_t*>(out.data())) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        size != asset.original_size) {
      return std::nullopt;
    }
    return out;
  }
  return std::nullopt;
}

}  // namespace solvane::host
