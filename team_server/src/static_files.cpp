/*
 * Serves the start page and asset files for GET requests outside the API. Extensionless paths, "/"
 * and the join route all map to index.html, which gets the page marker inserted before each
 * "</head>". Other paths are stripped of leading slashes, refused if they hold "..", and read from
 * the embedded asset table, or in development builds from a "../dist" folder when the table
 * misses.
 */
#include "static_files.hpp"

#include <optional>

#ifdef SOLVANE_DEV_DIST_FALLBACK
#include <filesystem>
#include <fstream>
#include <sstream>
#endif

namespace solvane::team_server {
namespace {

constexpr std::string_view kStartPage = "index.html";
constexpr std::string_view kJoinPath = "/rejoindre-equipe";

// "/rejoindre-equipe/a.b" is caught by the prefix test though its last segment has a dot;
// "/a.b/sans-point" is caught because its last segment has none.
bool is_start_page_path(std::string_view path) {
  if (path == "/" || path == kJoinPath) return true;
  if (path.starts_with(kJoinPath) && path.substr(kJoinPath.size()).starts_with('/')) return true;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last.find('.') == std::string_view::npos;
}

#ifdef SOLVANE_DEV_DIST_FALLBACK
// Development only: the front end's build folder beside the working folder.
std::optional<std::string> read_dev_dist(std::string_view relative) {
  namespace fs = std::filesystem;
  // The path comes from the network: it must stay inside the folder.
  if (relative.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  // Relative to the process's working folder, so it only works when run from a folder beside
  // "dist".
  std::ifstream in(fs::path("..") / "dist" / rel, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  // A read that stopped for any reason other than the end of the file gives nothing.
  if (!in.good() && !in.eof()) return std::nullopt;
  return content.str();
}
#endif

// The embedded table goes first; a null table leaves only the development folder, or nothing.
std::optional<std::string> read_asset(const AssetSource* assets, std::string_view relative) {
  std::optional<std::string> content;
  if (assets != nullptr) content = assets->read(relative);
#ifdef SOLVANE_DEV_DIST_FALLBACK
  if (!content) content = read_dev_dist(relative);
#endif
  return content;
}

Response start_page(const AssetSource* assets) {
  const std::optional<std::string> html = read_asset(assets, kStartPage);
  if (!html) return text_response(404, "index.html introuvable");
  return {200, std::string(kHtmlType), insert_page_marker(*html)};
}

}  // namespace

// The reserve fits one insertion; more "</head>" occurrences just grow the string.
std::string insert_page_marker(std::string_view html) {
  constexpr std::string_view kHeadEnd = "</head>";
  if (html.find(kHeadEnd) == std::string_view::npos) {
    std::string out(kPageMarker);
    out += html;
    return out;
  }
  std::string out;
  out.reserve(html.size() + kPageMarker.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t found = html.find(kHeadEnd, pos);
    if (found == std::string_view::npos) break;
    out += html.substr(pos, found - pos);
    out += kPageMarker;
    out += kHeadEnd;
    pos = found + kHeadEnd.size();
  }
  out += html.substr(pos);
  return out;
}

Response serve_static(const AssetSource* assets, std::string_view decoded_path) {
  // The start-page test runs on the path before slashes are stripped or ".." checked, so
  // "/x/../etc/passwd" gets the start page: its last segment has no dot.
  if (is_start_page_path(decoded_path)) return start_page(assets);
  std::string_view relative = decoded_path;
  while (relative.starts_with('/')) relative.remove_prefix(1);
  // Any "..", even inside a name such as "a..b.js", gives 404.
  if (relative.find("..") != std::string_view::npos) return text_response(404, "Not Found");
  // Every copy of the start page carries the marker, whatever path named it.
  if (relative == kStartPage) return start_page(assets);
  std::optional<std::string> content = read_asset(assets, relative);
  if (!content) return text_response(404, "Not Found");
  // The type comes from the extension of the path as requested.
  return {200, std::string(content_type_for(decoded_path)), std::move(*content)};
}

}  // namespace solvane::team_server
