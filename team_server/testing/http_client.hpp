// A bare HTTP client over 127.0.0.1 for the tests: one request, the whole
// answer up to the close.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"

namespace solvane::team_server::testing {

struct Reply {
  bool answered = false;  // false when the server closed without a byte
  std::string raw;
  int status = 0;
  std::map<std::string, std::string> headers;  // names as sent
  std::string body;

  [[nodiscard]] Json json() const;
};

Reply send_raw(std::uint16_t port, std::string_view raw_request);
Reply get(std::uint16_t port, std::string_view target,
          const std::optional<std::string>& token = std::nullopt);
Reply post(std::uint16_t port, std::string_view target, std::string_view body,
           const std::optional<std::string>& token = std::nullopt);

// A port nothing listens on right now (the system's choice, then released).
std::uint16_t free_port();

// Holds a port by listening on it.
class PortBlocker {
 public:
  explicit PortBlocker(std::uint16_t port);
  PortBlocker(PortBlocker&& other) noexcept;
  PortBlocker(const PortBlocker&) = delete;
  PortBlocker& operator=(const PortBlocker&) = delete;
  PortBlocker& operator=(PortBlocker&&) = delete;
  ~PortBlocker();
  [[nodiscard]] bool holding() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace solvane::team_server::testing
