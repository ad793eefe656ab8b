/*
 * Serves asset files from an in-memory map and picks an HTTP Content-Type for a path from its
 * extension. content_type_for lowercases an ASCII copy of the path and returns the first table
 * entry whose extension ends it, or application/octet-stream when none does.
 */
#include <array>
#include <string>
#include <utility>

#include "solvane/team_server/asset_source.hpp"

namespace solvane::team_server {
namespace {

constexpr std::string_view kDefaultType = "application/octet-stream";

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "application/javascript; charset=utf-8"},
    {".mjs", "application/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".json", "application/json; charset=utf-8"},
    {".woff2", "font/woff2"},
    {".ico", "image/x-icon"},
}};

}  // namespace

// The lookup is exact and case-sensitive, unlike content_type_for. An unknown path gives nullopt.
std::optional<std::string> MapAssetSource::read(std::string_view path) const {
  const auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::string_view content_type_for(std::string_view path) {
  // The shortest listed extensions, such as ".js", have three characters, so anything shorter
  // cannot match.
  if (path.size() < 3) return kDefaultType;
  std::string lower(path);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The leading dot keeps endings apart: "app.mjs" does not end with ".js", so its match is
  // ".mjs".
  for (const auto& [extension, type] : kTypes) {
    if (lower.ends_with(extension)) return type;
  }
  return kDefaultType;
}

}  // namespace solvane::team_server
