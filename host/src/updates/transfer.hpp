// The two curl transfers of the update commands: their exact arguments, and
// how the manifest transfer's output becomes the result the page reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace solvane::host::updates {

// Bounds of the transfers, in seconds (curl's --max-time).
inline constexpr std::string_view kManifestMaxSeconds = "12";
inline constexpr std::string_view kInstallerMaxSeconds = "180";
inline constexpr std::string_view kUserAgent = "VELDOR-App/2.1";
// Redirects curl follows before giving up.
inline constexpr std::string_view kMaxRedirects = "10";

// The setting that names the port a test's update service listens on.
inline constexpr const char* kLocalServicePortSetting = "SOLVANE_PORT_SERVICE_MISES_A_JOUR";

// A test build's update service runs on this machine ("localhost:<port>").
// A test that listens on a port of its own choosing names it in the setting,
// and curl is sent there under the same names (certificate checks unchanged).
// Nothing for any other service host, nor for a setting that is no port.
std::vector<std::string> local_service_redirect(std::string_view service_host,
                                                std::string_view port_setting);

std::vector<std::string> manifest_transfer_args(std::string_view url);
std::vector<std::string> installer_transfer_args(std::string_view file, std::string_view url);

// What the manifest command answers, also when the transfer failed.
struct ManifestResult {
  int status = 0;
  std::string body;
  std::string error;
};

// From curl's run: the body and the status written after its last line feed,
// curl's error text, or the start failure prefixed with the program's file
// name (`program` may be a full path).
ManifestResult read_manifest_run(const platform::ProcessRun& run, std::string_view program);

// The result as JSON text, keys in the order status, body, error.
std::string manifest_result_json(const ManifestResult& result);

// Bytes as UTF-8 text, invalid sequences replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Spaces, tabs and line breaks removed at both ends.
std::string_view trim_blanks(std::string_view s);

}  // namespace solvane::host::updates
