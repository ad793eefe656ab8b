#include "host_context.hpp"

#include <charconv>

#include "app_identity.hpp"
#include "assets/asset_table.hpp"
#include "platform/platform.hpp"
#include "solvane/team_server/commands.hpp"

namespace solvane::host {
namespace {

// The embedded table as the team server sees it.
class EmbeddedAssets final : public team_server::AssetSource {
 public:
  [[nodiscard]] std::optional<std::string> read(std::string_view path) const override {
    return read_asset(path);
  }
};

// SOLVANE_PORT_EQUIPE, when it names a port: the sharing port tried first
// instead of 47820 (a machine where that one is kept for something else, or
// tests that each take a free port).
std::optional<std::uint16_t> team_port_setting() {
  const std::optional<std::string> text = platform::setting("SOLVANE_PORT_EQUIPE");
  unsigned port = 0;
  if (!text) return std::nullopt;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), port);
  if (error != std::errc() || end != text->data() + text->size() || port == 0 || port > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(port);
}

team_server::TeamServerOptions team_server_options() {
  team_server::TeamServerOptions options;
  options.assets = std::make_shared<EmbeddedAssets>();
  options.app_data_dir = platform::local_app_data();
  if (const auto port = team_port_setting()) options.default_port = *port;
  return options;
}

}  // namespace

HostContext::HostContext()
    : team_server_(std::make_unique<team_server::TeamServer>(team_server_options())) {
  for (const std::string_view name : team_server::team_command_names()) {
    commands_.add(name, [this, name](const Json& args) {
      const team_server::CommandResult r = team_server::run_team_command(*team_server_, name, args);
      return CommandResult{r.ok, r.value, r.error};
    });
  }
}

std::filesystem::path HostContext::data_folder() const {
  return platform::local_app_data() / "VELDOR" / std::string(kPackageId);
}

}  // namespace solvane::host
