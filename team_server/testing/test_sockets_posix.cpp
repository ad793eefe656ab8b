/*
 * Implements the test socket calls over POSIX sockets, IPv4 only, with each handle being the file
 * descriptor widened to intptr_t and narrowed back by fd. open_tcp sets the receive time-out once,
 * so every later receive_some on that socket returns 0 or less instead of blocking a test forever.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "test_sockets.hpp"

namespace solvane::team_server::testing::sockets {
namespace {

int fd(Handle socket) { return static_cast<int>(socket); }

}  // namespace

Handle open_tcp(int receive_guard_seconds) {
  // SOCK_CLOEXEC keeps the descriptor from leaking into child processes.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return kNone;
  // Whole seconds, no microseconds: 5 gives a five-second guard, while 0 means no time-out at all.
  timeval guard{receive_guard_seconds, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  return s;
}

void close(Handle socket) {
  if (socket != kNone) ::close(fd(socket));
}

bool bind_to(Handle socket, const char* address, std::uint16_t port) {
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_port = htons(port);
  from.sin_addr.s_addr = htonl(INADDR_ANY);
  // The address starts as any and is replaced only when one is given; text that is not a dotted
  // IPv4 address returns false before binding.
  if (address != nullptr && ::inet_pton(AF_INET, address, &from.sin_addr) != 1) return false;
  return ::bind(fd(socket), reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0;
}

// A backlog of 1 is enough for a listener that takes one connection at a time.
bool listen_on(Handle socket) { return ::listen(fd(socket), 1) == 0; }

bool connect_loopback(Handle socket, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void set_receive_buffer(Handle socket, int bytes) {
  ::setsockopt(fd(socket), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

std::uint16_t bound_port(Handle socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::ptrdiff_t send_some(Handle socket, std::string_view bytes) {
  // MSG_NOSIGNAL makes writing to a closed peer return -1 instead of raising SIGPIPE and ending
  // the process.
  return ::send(fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::ptrdiff_t receive_some(Handle socket, char* into, std::size_t size) {
  return ::recv(fd(socket), into, size, 0);
}

void shutdown_sending(Handle socket) { ::shutdown(fd(socket), SHUT_WR); }

// Reads errno, so it must be called right after the failing call, before anything else overwrites
// errno.
bool last_failure_was_reset() { return errno == ECONNRESET; }

}  // namespace solvane::team_server::testing::sockets
