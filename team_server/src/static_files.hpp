// GET and HEAD outside the API: the start page, marked as served by the
// principal device, and the files of the asset table.
#pragma once

#include <string>
#include <string_view>

#include "response.hpp"
#include "solvane/team_server/asset_source.hpp"

namespace solvane::team_server {

inline constexpr std::string_view kPageMarker = R"(<meta name="veldor-wifi-host" content="1" />)";

// `assets` may be null (nothing embedded).
Response serve_static(const AssetSource* assets, std::string_view decoded_path);
// The marker before every "</head>", or in front of the text when there is none.
std::string insert_page_marker(std::string_view html);

}  // namespace solvane::team_server
