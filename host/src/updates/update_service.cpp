#include "updates/update_service.hpp"

#include <array>
#include <string>

#include "platform/platform.hpp"

namespace solvane::host::updates {
namespace {

constexpr std::array<std::string_view, 2> kManifestPaths = {
    "/wp-json/veldor/v2/update/manifest",
    "/index.php?rest_route=/veldor/v2/update/manifest",
};

bool begins_on_service(std::string_view url, std::string_view host, std::string_view path) {
  for (const std::string_view www : {std::string_view(), std::string_view("www.")}) {
    std::string prefix = "https://";
    prefix.append(www).append(host).append(path);
    if (url.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

std::string_view service_host() { return SOLVANE_UPDATE_HOST; }

bool manifest_address_allowed(std::string_view url, std::string_view host) {
  if (host.empty()) return false;
  for (const std::string_view path : kManifestPaths) {
    if (begins_on_service(url, host, path)) return true;
  }
  return false;
}

bool download_address_allowed(std::string_view url, std::string_view host) {
  return !host.empty() && begins_on_service(url, host, "/");
}

std::filesystem::path updates_folder() { return platform::local_app_data() / "VELDOR" / "updates"; }

}  // namespace solvane::host::updates
