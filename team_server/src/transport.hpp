// The sockets under the server: the listener and its port choice, the local
// address, and one connection's bytes. The only file that speaks to the
// operating system's socket interface is its implementation.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "request.hpp"

namespace solvane::team_server {

// The system's handle of a socket: a file descriptor on POSIX systems, a
// SOCKET on Windows, whose invalid value is also all bits set.
using NativeSocket = std::intptr_t;
inline constexpr NativeSocket kNoSocket = -1;

class Socket {
 public:
  Socket() = default;
  explicit Socket(NativeSocket handle) : handle_(handle) {}
  Socket(Socket&& other) noexcept : handle_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  [[nodiscard]] NativeSocket handle() const { return handle_; }
  [[nodiscard]] bool valid() const { return handle_ != kNoSocket; }
  NativeSocket release();

 private:
  NativeSocket handle_ = kNoSocket;
};

// The requested port (47820 for 0) and the following ones, ten at most and
// all below 65535.
std::vector<std::uint16_t> candidate_ports(std::uint16_t requested);

struct ListenOutcome {
  Socket socket;  // listening on 0.0.0.0, non-blocking
  std::uint16_t port = 0;
  std::string error;  // French, empty on success
};
ListenOutcome open_listener(std::uint16_t requested);

// The IPv4 address other devices reach this one at: the source address the
// system would use toward each probe ("a.b.c.d:port"), skipping loopback,
// 0.0.0.0 and link-local ones; "127.0.0.1" when none answers.
std::string choose_local_address(const std::vector<std::string>& probes);

using Deadline = std::chrono::steady_clock::time_point;

enum class AcceptStatus { kAccepted, kNoneWaiting, kFailed };
// `peer` receives the other end's address ("a.b.c.d"), the key of per-device limits.
AcceptStatus accept_connection(const Socket& listener, Socket& connection, std::string& peer);
// Returns when a connection is waiting or after `timeout`.
void wait_for_connection(const Socket& listener, std::chrono::milliseconds timeout);

// Readies an accepted socket for the calls below, where the system needs it;
// false when it cannot.
bool prepare_connection(const Socket& connection);
// False on a failure or once `deadline` passes; the connection is closed in every case.
bool send_all(const Socket& connection, std::string_view bytes, Deadline deadline);
// Sends what the connection takes without waiting; the number of bytes sent.
std::size_t send_at_once(const Socket& connection, std::string_view bytes);
// Ends both directions at once, from another thread than the one reading:
// its read then ends as if the peer had closed. The socket stays open.
void cut_connection(const Socket& connection);
// Ends the answer and closes. When bytes may still come from the peer, first
// reads them for a moment: closing on unread bytes would reset the connection
// before the peer has read the answer.
void close_connection(Socket& connection, bool more_may_follow);

// Reads fail once `deadline` passes, however slowly the bytes trickle in;
// bytes that have already arrived are still read.
class SocketSource final : public ByteSource {
 public:
  SocketSource(const Socket& socket, Deadline deadline) : socket_(socket), deadline_(deadline) {}
  std::ptrdiff_t read(char* into, std::size_t size) override;

 private:
  const Socket& socket_;
  Deadline deadline_;
};

}  // namespace solvane::team_server
