// The port choice, the same on every system.
#include "transport.hpp"

namespace solvane::team_server {
namespace {

constexpr std::uint16_t kDefaultPort = 47820;
constexpr unsigned kPortsTried = 10;
constexpr std::uint32_t kPortCeiling = 65535;

}  // namespace

std::vector<std::uint16_t> candidate_ports(std::uint16_t requested) {
  // Held as 32 bits so first + 10 cannot wrap; 65535 itself is never offered, so 65530 yields
  // 65530 to 65534 and 65535 yields an empty list.
  const std::uint32_t first = requested == 0 ? kDefaultPort : requested;
  std::vector<std::uint16_t> ports;
  for (std::uint32_t port = first; port < first + kPortsTried && port < kPortCeiling; ++port) {
    ports.push_back(static_cast<std::uint16_t>(port));
  }
  return ports;
}

}  // namespace solvane::team_server
