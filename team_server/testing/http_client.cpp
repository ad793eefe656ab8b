/*
 * Test-side HTTP client over loopback sockets. A one-shot request is written whole and the sending
 * side is shut. Bytes are then read until the server closes or the receive guard expires, and are
 * split into status, headers and body. Connection keeps a socket open, so a test can send and read
 * piece by piece or detect a close without an answer. free_port and PortBlocker let tests find or
 * occupy a port.
 */
#include "http_client.hpp"

#include <array>
#include <stdexcept>

#include "test_sockets.hpp"

namespace solvane::team_server::testing {
namespace {

// A guard against a hung test, never reached when the server behaves.
constexpr int kReceiveGuardSeconds = 20;

// answered is true as soon as any byte came back. Without the blank line that ends the head, only
// raw is filled. The status is the three characters after the first space: "HTTP/1.1 404 Not
// Found" gives 404.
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
  // Header lines start after each CRLF in the head, so the status line is skipped. Only lines
  // containing ": " are kept, and a repeated name keeps its last value.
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
  // Only POST carries Content-Length, so a GET goes out as headers alone.
  if (method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += "\r\n";
  text += body;
  return text;
}

}  // namespace

Json Reply::json() const { return parse_or_discarded(body); }

Reply send_raw(std::uint16_t port, std::string_view raw_request, const char* source) {
  const sockets::Handle socket = sockets::open_tcp(kReceiveGuardSeconds);
  if (socket == sockets::kNone) throw std::runtime_error("socket");
  if (source != nullptr && !sockets::bind_to(socket, source, 0)) {
    sockets::close(socket);
    throw std::runtime_error("bind source");
  }
  if (!sockets::connect_loopback(socket, port)) {
    sockets::close(socket);
    // A refused connection gives an empty Reply with answered false instead of throwing, so tests
    // can check that nothing listens.
    return {};
  }
  std::string_view rest = raw_request;
  while (!rest.empty()) {
    const std::ptrdiff_t n = sockets::send_some(socket, rest);
    if (n <= 0) break;  // the server may drop a request it refuses to read
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // Like a client that has nothing more to say; the answer still comes back.
  sockets::shutdown_sending(socket);
  std::string raw;
  std::array<char, 8192> buffer{};
  // Reading stops on a close (0) or a failure, which includes the guard's time-out; whatever
  // arrived is still parsed.
  while (true) {
    const std::ptrdiff_t n = sockets::receive_some(socket, buffer.data(), buffer.size());
    if (n <= 0) break;
    raw.append(buffer.data(), static_cast<std::size_t>(n));
  }
  sockets::close(socket);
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
  socket_ = sockets::open_tcp(kReceiveGuardSeconds);
  if (socket_ == sockets::kNone) throw std::runtime_error("socket");
  if (receive_buffer > 0) sockets::set_receive_buffer(socket_, receive_buffer);
  if (source != nullptr && !sockets::bind_to(socket_, source, 0)) {
    throw std::runtime_error("bind source");
  }
  // Unlike send_raw, a failed connect does not throw here; connected() reports it.
  connected_ = sockets::connect_loopback(socket_, port);
}

Connection::~Connection() { sockets::close(socket_); }

bool Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t n = sockets::send_some(socket_, bytes);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A single receive, which may return fewer than size bytes even while more are on the way.
std::string Connection::receive(std::size_t size) {
  std::string out(size, '\0');
  const std::ptrdiff_t n = sockets::receive_some(socket_, out.data(), size);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string Connection::receive_all() {
  std::string raw;
  std::array<char, 65536> buffer{};
  while (true) {
    const std::ptrdiff_t n = sockets::receive_some(socket_, buffer.data(), buffer.size());
    if (n <= 0) break;
    raw.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return raw;
}

// Reads at most one byte; any byte received means the server answered, which gives false.
bool Connection::closed_without_answer() {
  std::array<char, 1> byte{};
  const std::ptrdiff_t n = sockets::receive_some(socket_, byte.data(), byte.size());
  // A time-out (the guard) is not a close.
  return n == 0 || (n < 0 && sockets::last_failure_was_reset());
}

// Binding to port 0 lets the system choose a free port, which is read back and then released;
// until the test binds it, another socket could take it.
std::uint16_t free_port() {
  const sockets::Handle socket = sockets::open_tcp(kReceiveGuardSeconds);
  const std::uint16_t port = socket != sockets::kNone && sockets::bind_to(socket, nullptr, 0)
                                 ? sockets::bound_port(socket)
                                 : 0;
  sockets::close(socket);
  if (port == 0) throw std::runtime_error("no free port");
  return port;
}

PortBlocker::PortBlocker(std::uint16_t port) {
  socket_ = sockets::open_tcp(kReceiveGuardSeconds);
  // If binding or listening fails, the socket is closed and holding() turns false instead of
  // throwing.
  if (socket_ != sockets::kNone &&
      (!sockets::bind_to(socket_, nullptr, port) || !sockets::listen_on(socket_))) {
    sockets::close(socket_);
    socket_ = sockets::kNone;
  }
}

// The moved-from blocker is left with no socket, so only one destructor closes it.
PortBlocker::PortBlocker(PortBlocker&& other) noexcept : socket_(other.socket_) {
  other.socket_ = sockets::kNone;
}

PortBlocker::~PortBlocker() { sockets::close(socket_); }

}  // namespace solvane::team_server::testing
