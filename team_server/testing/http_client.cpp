#include "http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace solvane::team_server::testing {
namespace {

// A guard against a hung test, never reached when the server behaves.
constexpr int kReceiveGuardSeconds = 20;

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

Reply parse(std::string raw) {
  Reply reply;
  reply.answered = !raw.empty();
  reply.raw = std::move(raw);
  const std::size_t head_end = reply.raw.find("\r\n\r\n");
  if (head_end == std::string::npos) return reply;
  reply.body = reply.raw.substr(head_end + 4);
  const std::string head = reply.raw.substr(0, head_end);
  const std::size_t first_space = head.find(' ');
  if (first_space != std::string::npos) reply.status = std::stoi(head.substr(first_space + 1, 3));
  std::size_t pos = head.find("\r\n");
  while (pos != std::string::npos) {
    const std::size_t next = head.find("\r\n", pos + 2);
    const std::string line =
        head.substr(pos + 2, next == std::string::npos ? next : next - pos - 2);
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) reply.headers[line.substr(0, colon)] = line.substr(colon + 2);
    pos = next;
  }
  return reply;
}

std::string request_text(std::string_view method, std::string_view target, std::string_view body,
                         const std::optional<std::string>& token) {
  std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  text += "Host: 127.0.0.1\r\n";
  if (token) text += "Authorization: Bearer " + *token + "\r\n";
  if (method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += "\r\n";
  text += body;
  return text;
}

}  // namespace

Json Reply::json() const { return parse_or_discarded(body); }

bool bind_source(int fd, const char* source) {
  if (source == nullptr) return true;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  return ::inet_pton(AF_INET, source, &from.sin_addr) == 1 &&
         ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0;
}

Reply send_raw(std::uint16_t port, std::string_view raw_request, const char* source) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  timeval guard{kReceiveGuardSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  if (!bind_source(fd, source)) throw std::runtime_error("bind source");
  const sockaddr_in address = loopback(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {};
  }
  std::string_view rest = raw_request;
  while (!rest.empty()) {
    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may drop a request it refuses to read
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // Like a client that has nothing more to say; the answer still comes back.
  ::shutdown(fd, SHUT_WR);
  std::string raw;
  std::array<char, 8192> buffer{};
  while (true) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    raw.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return parse(std::move(raw));
}

Reply get(std::uint16_t port, std::string_view target, const std::optional<std::string>& token) {
  return send_raw(port, request_text("GET", target, "", token));
}

Reply post(std::uint16_t port, std::string_view target, std::string_view body,
           const std::optional<std::string>& token) {
  return send_raw(port, request_text("POST", target, body, token));
}

Connection::Connection(std::uint16_t port, const char* source, int receive_buffer) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  timeval guard{kReceiveGuardSeconds, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  if (receive_buffer > 0) {
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  if (!bind_source(fd_, source)) throw std::runtime_error("bind source");
  const sockaddr_in address = loopback(port);
  connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

bool Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string Connection::receive(std::size_t size) {
  std::string out(size, '\0');
  const ssize_t n = ::recv(fd_, out.data(), size, 0);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string Connection::receive_all() {
  std::string raw;
  std::array<char, 65536> buffer{};
  while (true) {
    const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    raw.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return raw;
}

bool Connection::closed_without_answer() {
  std::array<char, 1> byte{};
  const ssize_t n = ::recv(fd_, byte.data(), byte.size(), 0);
  // A time-out (the guard) is not a close.
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

std::uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

PortBlocker::PortBlocker(std::uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (fd_ >= 0 && (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                   ::listen(fd_, 1) != 0)) {
    ::close(fd_);
    fd_ = -1;
  }
}

PortBlocker::PortBlocker(PortBlocker&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

PortBlocker::~PortBlocker() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace solvane::team_server::testing
