/*
 * Implements the transport interface on POSIX sockets. Every socket is opened close-on-exec and
 * the listener is non-blocking. Connection reads and writes use MSG_DONTWAIT, with poll() waits
 * bounded both by a five-second per-wait time-out and by the caller's deadline. Socket owns its
 * descriptor and closes it on destruction or reassignment, which is how each failure path here
 * lets go of a half-made socket. open_listener walks candidate_ports before falling back to a
 * system-chosen port, and choose_local_address finds the outward address through connected UDP
 * sockets.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "transport.hpp"

namespace solvane::team_server {
namespace {

constexpr int kConnectionTimeoutSeconds = 5;
// After the answer, how long unread request bytes are drained so that closing
// does not reset the connection before the peer has read the answer.
constexpr int kDrainTimeoutMs = 200;
// The drain stops after 64 KiB even when the 200 ms have not run out.
constexpr std::size_t kDrainLimit = 65536;

std::string os_error(int error) { return std::strerror(error); }

int fd_of(const Socket& socket) { return static_cast<int>(socket.handle()); }

// How long one wait may last: the per-read or per-write time-out, cut short
// by the request's overall deadline; 0 once that has passed.
int wait_ms(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  // Example: with 12 s left the wait is 5000 ms; with 300 ms left it is 300.
  return static_cast<int>(std::min<std::int64_t>(left.count(), kConnectionTimeoutSeconds * 1000));
}

// Socket bound to 0.0.0.0:port and listening, or the OS error.
Socket try_listen(std::uint16_t port, int& error) {
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) {
    error = errno;
    // Returning an empty Socket on each failure lets the local one close the descriptor in its
    // destructor.
    return {};
  }
  // A restart on the same port must not wait for the last run's closed connections.
  const int on = 1;
  ::setsockopt(fd_of(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (::bind(fd_of(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd_of(socket), SOMAXCONN) != 0) {
    error = errno;
    return {};
  }
  return socket;
}

bool parse_probe(std::string_view probe, sockaddr_in& address) {
  const std::size_t colon = probe.rfind(':');
  if (colon == std::string_view::npos) return false;
  const std::string host(probe.substr(0, colon));
  int port = 0;
  for (const char c : probe.substr(colon + 1)) {
    // Checking the running value before each digit keeps the int from overflowing on a long digit
    // string; an empty port part leaves 0 and is accepted.
    if (c < '0' || c > '9' || port > 65535) return false;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return false;
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // Only a dotted-quad IPv4 host is accepted; inet_pton resolves no names.
  return ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1;
}

bool usable_address(const sockaddr_in& address) {
  const std::uint32_t ip = ntohl(address.sin_addr.s_addr);
  const unsigned first = ip >> 24;
  const unsigned second = (ip >> 16) & 0xFF;
  return first != 127 && ip != 0 && !(first == 169 && second == 254);
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  // Self-assignment is skipped; otherwise the handle would be closed and then kept.
  if (this != &other) {
    if (valid()) ::close(static_cast<int>(handle_));
    handle_ = other.release();
  }
  return *this;
}

Socket::~Socket() {
  if (valid()) ::close(static_cast<int>(handle_));
}

// Hands the handle out and forgets it, so neither the destructor nor a later assignment closes it.
NativeSocket Socket::release() {
  const NativeSocket handle = handle_;
  handle_ = kNoSocket;
  return handle;
}

ListenOutcome open_listener(std::uint16_t requested) {
  ListenOutcome outcome;
  int error = 0;
  for (const std::uint16_t port : candidate_ports(requested)) {
    outcome.socket = try_listen(port, error);
    if (outcome.socket.valid()) break;
  }
  // Port 0 asks the system for any free port once all candidates are busy; error keeps the last
  // bind or listen failure for the message.
  if (!outcome.socket.valid()) outcome.socket = try_listen(0, error);
  if (!outcome.socket.valid()) {
    outcome.error = "Impossible d'ouvrir le port Wi-Fi local : " + os_error(error);
    return outcome;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  // getsockname reads back the port actually bound, which differs from the request after the
  // port-0 fallback.
  if (::getsockname(fd_of(outcome.socket), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    outcome.error = "Adresse locale indisponible : " + os_error(errno);
    outcome.socket = Socket();
    return outcome;
  }
  outcome.port = ntohs(bound.sin_port);
  // Non-blocking so that accept_connection reports kNoneWaiting instead of waiting; on failure the
  // socket is dropped while port keeps the value read.
  const int flags = ::fcntl(fd_of(outcome.socket), F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd_of(outcome.socket), F_SETFL, flags | O_NONBLOCK) != 0) {
    outcome.error = "Configuration socket impossible : " + os_error(errno);
    outcome.socket = Socket();
  }
  return outcome;
}

std::string choose_local_address(const std::vector<std::string>& probes) {
  for (const std::string& probe : probes) {
    sockaddr_in target{};
    if (!parse_probe(probe, target)) continue;
    Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) continue;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    // Binding to a zeroed IPv4 address, port 0, lets the system fill in the source at connect
    // time.
    if (::bind(fd_of(socket), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) continue;
    // A UDP connect sends nothing; it only picks the route and source address.
    if (::connect(fd_of(socket), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
      continue;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // A failed probe just moves on to the next one; the first usable source address wins, without
    // its port.
    if (::getsockname(fd_of(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET || !usable_address(local)) {
      continue;
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    if (::inet_ntop(AF_INET, &local.sin_addr, text.data(), text.size()) == nullptr) continue;
    return text.data();
  }
  return "127.0.0.1";
}

AcceptStatus accept_connection(const Socket& listener, Socket& connection, std::string& peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // accept4 sets close-on-exec in the same call as the accept.
  const int fd =
      ::accept4(fd_of(listener), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
  if (fd >= 0) {
    connection = Socket(fd);
    std::array<char, INET_ADDRSTRLEN> text{};
    const bool named = address.sin_family == AF_INET &&
                       ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size()) != nullptr;
    // peer becomes "?" when the address is not IPv4 or cannot be printed.
    peer = named ? text.data() : "?";
    return AcceptStatus::kAccepted;
  }
  // With the non-blocking listener an empty queue shows as EAGAIN or EWOULDBLOCK; any other error
  // is kFailed.
  return errno == EAGAIN || errno == EWOULDBLOCK ? AcceptStatus::kNoneWaiting
                                                 : AcceptStatus::kFailed;
}

void wait_for_connection(const Socket& listener, std::chrono::milliseconds timeout) {
  // The poll result is ignored: the caller tries accept afterwards either way, and an interruption
  // only shortens the wait.
  pollfd entry{fd_of(listener), POLLIN, 0};
  ::poll(&entry, 1, static_cast<int>(timeout.count()));
}

bool prepare_connection(const Socket&) {
  // Nothing to set: every read and write is non-blocking, and every wait is a
  // poll() bounded by the time-out and the deadline.
  return true;
}

bool send_all(const Socket& connection, std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    // Checked before each send, so a peer that keeps taking bytes slowly still stops at the
    // deadline.
    if (wait_ms(deadline) <= 0) return false;
    // Sent at once while the socket's buffer has room; poll() only when full.
    const ssize_t n =
        ::send(fd_of(connection), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A positive count may be partial; the rest goes on the next turn. MSG_NOSIGNAL makes a closed
    // peer an error return instead of a SIGPIPE.
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A zero return or any error other than a full buffer ends the send with false.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    const int wait = wait_ms(deadline);
    if (wait <= 0) return false;
    pollfd entry{fd_of(connection), POLLOUT, 0};
    const int ready = ::poll(&entry, 1, wait);
    // An interrupted poll retries the whole turn, re-reading the time left.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
  }
  return true;
}

std::size_t send_at_once(const Socket& connection, std::string_view bytes) {
  // Unlike send_all it never waits: it stops at the first full buffer or error and returns the
  // count, possibly 0.
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_of(connection), bytes.data() + sent, bytes.size() - sent,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  return sent;
}

void cut_connection(const Socket& connection) { ::shutdown(fd_of(connection), SHUT_RDWR); }

void close_connection(Socket& connection, bool more_may_follow) {
  pollfd waiting{fd_of(connection), POLLIN, 0};
  // A zero-time poll finding nothing to read, with nothing more expected, allows an immediate
  // close; a readable socket or a failed poll takes the drain path.
  if (!more_may_follow && ::poll(&waiting, 1, 0) == 0) {
    // Nothing unread: the answer and the end of the connection leave in order.
    connection = Socket();
    return;
  }
  // SHUT_WR sends the end of the answer first; the loop then discards what the peer still sends
  // until it closes, 64 KiB have gone, 200 ms pass or a read fails.
  if (::shutdown(fd_of(connection), SHUT_WR) == 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainTimeoutMs);
    std::array<char, 4096> sink{};
    std::size_t drained = 0;
    while (drained < kDrainLimit) {
      const ssize_t n = ::recv(fd_of(connection), sink.data(), sink.size(), MSG_DONTWAIT);
      if (n > 0) {
        drained += static_cast<std::size_t>(n);
        continue;
      }
      // EINTR falls through to the poll wait like an empty buffer.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd entry{fd_of(connection), POLLIN, 0};
      if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
    }
  }
  // Reassigning closes the descriptor whether or not the drain ran.
  connection = Socket();
}

std::ptrdiff_t SocketSource::read(char* into, std::size_t size) {
  while (true) {
    // Bytes already there are taken at once, even past the deadline; poll()
    // only when there are none.
    const ssize_t n = ::recv(fd_of(socket_), into, size, MSG_DONTWAIT);
    // 0 is passed up as the peer's end of stream; a positive count may be smaller than size.
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const int wait = wait_ms(deadline_);
    // The deadline matters only once the buffer is empty: past it, the read fails with -1.
    if (wait <= 0) return -1;
    pollfd entry{fd_of(socket_), POLLIN, 0};
    const int ready = ::poll(&entry, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    // A time-out and a poll failure both give -1, the same as a socket error.
    if (ready <= 0) return -1;
  }
}

}  // namespace solvane::team_server
