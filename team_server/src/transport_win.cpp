// Winsock 2 under the server. Sockets are created without handle
// inheritance, so a process the host starts never keeps the port open, and
// the listener takes its port exclusively: on Windows SO_REUSEADDR would let
// another program take over a port in use.
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h first: windows.h alone would bring the old Winsock.
#include <windows.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "solvane/team_server/windows_text.hpp"
#include "transport.hpp"

namespace solvane::team_server {
namespace {

constexpr DWORD kConnectionTimeoutMs = 5000;
// After the answer, how long unread request bytes are drained so that closing
// does not reset the connection before the peer has read the answer.
constexpr int kDrainTimeoutMs = 200;
constexpr std::size_t kDrainLimit = 65536;
// One send at most this large, so a slow reader is checked against the deadline often.
constexpr std::size_t kSendChunk = 65536;

SOCKET native(const Socket& socket) { return static_cast<SOCKET>(socket.handle()); }

std::string os_error(int error) { return windows::system_message(static_cast<DWORD>(error)); }

// Winsock is started once for the process and left running until it ends.
bool winsock_ready() {
  static const bool ready = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

Socket new_socket(int type, int protocol) {
  if (!winsock_ready()) return {};
  const SOCKET s = ::WSASocketW(AF_INET, type, protocol, nullptr, 0,
                                WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  return s == INVALID_SOCKET ? Socket() : Socket(static_cast<NativeSocket>(s));
}

// How long one wait may last: the per-read or per-write time-out, cut short
// by the request's overall deadline; 0 once that has passed.
int wait_ms(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(left.count(), kConnectionTimeoutMs));
}

// 1 when ready, 0 on time-out, -1 on failure.
int wait_for(SOCKET s, SHORT events, int timeout_ms) {
  WSAPOLLFD entry{s, events, 0};
  return ::WSAPoll(&entry, 1, timeout_ms);
}

bool set_blocking(SOCKET s, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  return ::ioctlsocket(s, FIONBIO, &non_blocking) == 0;
}

bool set_timeout(SOCKET s, int option, DWORD ms) {
  return ::setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) == 0;
}

// Socket bound to 0.0.0.0:port and listening, or the OS error.
Socket try_listen(std::uint16_t port, int& error) {
  Socket socket = new_socket(SOCK_STREAM, IPPROTO_TCP);
  if (!socket.valid()) {
    error = ::WSAGetLastError();
    return {};
  }
  const BOOL on = TRUE;
  ::setsockopt(native(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
               sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (::bind(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(native(socket), SOMAXCONN) != 0) {
    error = ::WSAGetLastError();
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
    if (c < '0' || c > '9' || port > 65535) return false;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return false;
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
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
  if (this != &other) {
    if (valid()) ::closesocket(static_cast<SOCKET>(handle_));
    handle_ = other.release();
  }
  return *this;
}

Socket::~Socket() {
  if (valid()) ::closesocket(static_cast<SOCKET>(handle_));
}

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
  if (!outcome.socket.valid()) outcome.socket = try_listen(0, error);
  if (!outcome.socket.valid()) {
    outcome.error = "Impossible d'ouvrir le port Wi-Fi local : " + os_error(error);
    return outcome;
  }
  sockaddr_in bound{};
  int length = sizeof bound;
  if (::getsockname(native(outcome.socket), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    outcome.error = "Adresse locale indisponible : " + os_error(::WSAGetLastError());
    outcome.socket = Socket();
    return outcome;
  }
  outcome.port = ntohs(bound.sin_port);
  if (!set_blocking(native(outcome.socket), false)) {
    outcome.error = "Configuration socket impossible : " + os_error(::WSAGetLastError());
    outcome.socket = Socket();
  }
  return outcome;
}

std::string choose_local_address(const std::vector<std::string>& probes) {
  for (const std::string& probe : probes) {
    sockaddr_in target{};
    if (!parse_probe(probe, target)) continue;
    const Socket socket = new_socket(SOCK_DGRAM, IPPROTO_UDP);
    if (!socket.valid()) continue;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (::bind(native(socket), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) continue;
    // A UDP connect sends nothing; it only picks the route and source address.
    if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
      continue;
    }
    sockaddr_in local{};
    int length = sizeof local;
    if (::getsockname(native(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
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
  int length = sizeof address;
  const SOCKET s = ::accept(native(listener), reinterpret_cast<sockaddr*>(&address), &length);
  if (s != INVALID_SOCKET) {
    connection = Socket(static_cast<NativeSocket>(s));
    // Not inherited by processes started later, like the listener.
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    std::array<char, INET_ADDRSTRLEN> text{};
    const bool named = address.sin_family == AF_INET &&
                       ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size()) != nullptr;
    peer = named ? text.data() : "?";
    return AcceptStatus::kAccepted;
  }
  return ::WSAGetLastError() == WSAEWOULDBLOCK ? AcceptStatus::kNoneWaiting : AcceptStatus::kFailed;
}

void wait_for_connection(const Socket& listener, std::chrono::milliseconds timeout) {
  wait_for(native(listener), POLLRDNORM, static_cast<int>(timeout.count()));
}

bool prepare_connection(const Socket& connection) {
  // An accepted socket inherits the listener's non-blocking mode.
  return set_blocking(native(connection), true) &&
         set_timeout(native(connection), SO_RCVTIMEO, kConnectionTimeoutMs) &&
         set_timeout(native(connection), SO_SNDTIMEO, kConnectionTimeoutMs);
}

bool send_all(const Socket& connection, std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    const int wait = wait_ms(deadline);
    if (wait <= 0) return false;
    if (wait_for(native(connection), POLLWRNORM, wait) <= 0) return false;
    const int size = static_cast<int>(std::min(bytes.size(), kSendChunk));
    const int n = ::send(native(connection), bytes.data(), size, 0);
    if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::size_t send_at_once(const Socket& connection, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size() && wait_for(native(connection), POLLWRNORM, 0) > 0) {
    const int size = static_cast<int>(std::min(bytes.size() - sent, kSendChunk));
    const int n = ::send(native(connection), bytes.data() + sent, size, 0);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  return sent;
}

void cut_connection(const Socket& connection) { ::shutdown(native(connection), SD_BOTH); }

void close_connection(Socket& connection, bool more_may_follow) {
  if (!more_may_follow && wait_for(native(connection), POLLRDNORM, 0) == 0) {
    // Nothing unread: the answer and the end of the connection leave in order.
    connection = Socket();
    return;
  }
  if (::shutdown(native(connection), SD_SEND) == 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainTimeoutMs);
    std::array<char, 4096> sink{};
    std::size_t drained = 0;
    while (drained < kDrainLimit) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 ||
          wait_for(native(connection), POLLRDNORM, static_cast<int>(left.count())) <= 0) {
        break;
      }
      const int n = ::recv(native(connection), sink.data(), static_cast<int>(sink.size()), 0);
      if (n <= 0) break;
      drained += static_cast<std::size_t>(n);
    }
  }
  connection = Socket();
}

std::ptrdiff_t SocketSource::read(char* into, std::size_t size) {
  while (true) {
    // Past the deadline, what has already arrived is still read.
    const int ready = wait_for(native(socket_), POLLRDNORM, wait_ms(deadline_));
    if (ready <= 0) return -1;
    const int n =
        ::recv(native(socket_), into, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
    if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) continue;
    return n;
  }
}

}  // namespace solvane::team_server
