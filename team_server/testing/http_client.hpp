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

// From `source` when given (any 127.x.y.z address reaches the server as a
// different device).
Reply send_raw(std::uint16_t port, std::string_view raw_request, const char* source = nullptr);
Reply get(std::uint16_t port, std::string_view target,
          const std::optional<std::string>& token = std::nullopt);
Reply post(std::uint16_t port, std::string_view target, std::string_view body,
           const std::optional<std::string>& token = std::nullopt);

// A connection the test drives byte by byte.
class Connection {
 public:
  // Connected from `source`; a small receive buffer makes the server wait on a reader that stops.
  Connection(std::uint16_t port, const char* source = "127.0.0.1", int receive_buffer = 0);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();
  [[nodiscard]] bool connected() const { return connected_; }
  bool send(std::string_view bytes);
  // Up to `size` bytes; "" when the server closed.
  std::string receive(std::size_t size);
  // Everything up to the close.
  std::string receive_all();
  // True when the server closed (or reset) without sending anything.
  bool closed_without_answer();

 private:
  std::intptr_t socket_ = -1;
  bool connected_ = false;
};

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
  [[nodiscard]] bool holding() const { return socket_ != -1; }

 private:
  std::intptr_t socket_ = -1;
};

}  // namespace solvane::team_server::testing
