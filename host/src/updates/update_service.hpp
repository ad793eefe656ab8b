// The maker's update service as the host sees it: the one host it may reach,
// the addresses accepted for a manifest and for an installer, and the folder
// downloads go to.
#pragma once

#include <filesystem>
#include <string_view>

namespace solvane::host::updates {

// The service's domain, fixed when the program is built (a loopback name and
// port in test builds). Its "www." twin is accepted too.
std::string_view service_host();

// "https://" + host or "www." + host, then one of the two manifest paths;
// anything may follow. Exact and case-sensitive.
bool manifest_address_allowed(std::string_view url, std::string_view host);

// "https://" + host or "www." + host, then "/".
bool download_address_allowed(std::string_view url, std::string_view host);

// LOCALAPPDATA/VELDOR/updates.
std::filesystem::path updates_folder();

}  // namespace solvane::host::updates
