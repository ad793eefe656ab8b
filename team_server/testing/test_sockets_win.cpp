/*
 * Implements the test socket calls over Winsock, IPv4 only, storing the SOCKET value in the same
 * intptr_t handle that native converts back. Winsock is started lazily on the first open_tcp, and
 * every other call assumes a handle from that function. Buffer lengths are narrowed to int for
 * Winsock, and reset detection reads WSAGetLastError rather than errno.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "test_sockets.hpp"

namespace solvane::team_server::testing::sockets {
namespace {

SOCKET native(Handle socket) { return static_cast<SOCKET>(socket); }

bool winsock_ready() {
  // The function-local static runs WSAStartup once, with thread-safe initialisation; a failure is
  // remembered, so every later open_tcp returns kNone.
  static const bool ready = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

// Winsock lengths are int, so sizes above INT_MAX are cut; one send or receive then moves at most
// INT_MAX bytes and returns a partial count.
int clamp(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

Handle open_tcp(int receive_guard_seconds) {
  if (!winsock_ready()) return kNone;
  // WSA_FLAG_NO_HANDLE_INHERIT keeps the socket out of child processes.
  const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return kNone;
  // Windows takes this option as a DWORD in milliseconds, not a timeval: 5 seconds becomes 5000.
  const DWORD guard_ms = static_cast<DWORD>(receive_guard_seconds) * 1000;
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&guard_ms),
               sizeof guard_ms);
  return static_cast<Handle>(s);
}

void close(Handle socket) {
  if (socket != kNone) ::closesocket(native(socket));
}

bool bind_to(Handle socket, const char* address, std::uint16_t port) {
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_port = htons(port);
  from.sin_addr.s_addr = htonl(INADDR_ANY);
  if (address != nullptr && ::inet_pton(AF_INET, address, &from.sin_addr) != 1) return false;
  return ::bind(native(socket), reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0;
}

bool listen_on(Handle socket) { return ::listen(native(socket), 1) == 0; }

bool connect_loopback(Handle socket, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
         0;
}

void set_receive_buffer(Handle socket, int bytes) {
  ::setsockopt(native(socket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
               sizeof bytes);
}

std::uint16_t bound_port(Handle socket) {
  sockaddr_in address{};
  // Winsock takes the length as int rather than socklen_t.
  int length = sizeof address;
  if (::getsockname(native(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::ptrdiff_t send_some(Handle socket, std::string_view bytes) {
  return ::send(native(socket), bytes.data(), clamp(bytes.size()), 0);
}

std::ptrdiff_t receive_some(Handle socket, char* into, std::size_t size) {
  return ::recv(native(socket), into, clamp(size), 0);
}

void shutdown_sending(Handle socket) { ::shutdown(native(socket), SD_SEND); }

bool last_failure_was_reset() {
  const int error = ::WSAGetLastError();
  // Both a reset and an aborted connection count as the peer resetting.
  return error == WSAECONNRESET || error == WSAECONNABORTED;
}

}  // namespace solvane::team_server::testing::sockets
