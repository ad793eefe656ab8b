// The front-end files compiled into the program, Brotli-compressed, addressed
// by their absolute path ("/index.html", "/assets/index-x.js", ...).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace solvane::host {

struct EmbeddedAsset {
  const char* path;
  const unsigned char* data;
  std::size_t size;           // compressed
  std::size_t original_size;  // as served
};

// The whole table, generated at build time.
std::span<const EmbeddedAsset> embedded_assets();

// The decompressed content of the file at `path` ("/x" or "x"), if present.
std::optional<std::string> read_asset(std::string_view path);

}  // namespace solvane::host
