/*
 * Runs an HTTPS server for tests that handles one connection at a time. The constructor makes a
 * key and a self-signed certificate with the openssl command and loads them into an OpenSSL server
 * context. It then binds a loopback socket to a port the kernel picks and starts serve() on a
 * thread. serve() accepts clients in turn, and answer() gives each one a single exchange: read the
 * request head, record it under the mutex, ask the handler, write the response and close. The
 * destructor sets stopping_ and shuts the listener so the blocked accept can return and the thread
 * can be joined.
 */
#include "testing/https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/platform.hpp"

namespace solvane::host::testing_support {
namespace {

// Bounds each SSL_read, so a client that never finishes its headers cannot stall the server thread
// indefinitely.
constexpr int kReadTimeoutSeconds = 10;

SSL_CTX* context(const std::shared_ptr<void>& holder) {
  return static_cast<SSL_CTX*>(holder.get());
}

// Only the statuses the tests use get their usual reason phrase; any other status goes out with
// the word "Status".
std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

HttpsTestServer::HttpsTestServer(const std::filesystem::path& folder, Handler handler)
    : handler_(std::move(handler)), certificate_(folder / "certificat.pem") {
  const std::filesystem::path key = folder / "cle.pem";
  const platform::ProcessRun made = platform::run_captured(
      "openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                  "-nodes", "-days", "2", "-subj", "/CN=localhost", "-addext",
                  "subjectAltName=DNS:localhost,DNS:www.localhost,IP:127.0.0.1", "-keyout",
                  key.string(), "-out", certificate_.string()});
  if (made.start_failure || made.exit_code != 0) {
    throw std::runtime_error("certificat de test impossible : " + made.err);
  }
  // Kept as shared_ptr<void> with a deleter that calls SSL_CTX_free, so the header needs no
  // OpenSSL types.
  ssl_context_ = std::shared_ptr<void>(SSL_CTX_new(TLS_server_method()),
                                       [](void* c) { SSL_CTX_free(static_cast<SSL_CTX*>(c)); });
  if (SSL_CTX_use_certificate_file(context(ssl_context_), certificate_.c_str(), SSL_FILETYPE_PEM) !=
          1 ||
      SSL_CTX_use_PrivateKey_file(context(ssl_context_), key.c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("certificat de test illisible");
  }

  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays at zero, so bind picks a free one and getsockname reads it back into port_.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("écoute de test impossible");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

HttpsTestServer::~HttpsTestServer() {
  // The flag is set before the listener is shut, so when accept4 fails the loop sees it and
  // returns instead of retrying.
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  close(listener_);
  if (thread_.joinable()) thread_.join();
}

std::vector<TestRequest> HttpsTestServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void HttpsTestServer::serve() {
  while (!stopping_) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // Other accept failures are retried; only a stop ends the loop.
      if (stopping_) return;
      continue;
    }
    answer(client);
    close(client);
  }
}

void HttpsTestServer::answer(int client) {
  timeval timeout{.tv_sec = kReadTimeoutSeconds, .tv_usec = 0};
  // Each read on this client waits at most kReadTimeoutSeconds.
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  SSL* ssl = SSL_new(context(ssl_context_));
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  std::string head;
  char buffer[4096];
  // Reads until the blank line that ends the headers; a request body is never read. A failed or
  // timed-out read stops with whatever head has arrived.
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int n = SSL_read(ssl, buffer, sizeof(buffer));
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  TestRequest request{.target = {}, .head = head};
  // The target is the text between the first two spaces, so "GET /a?b HTTP/1.1" gives "/a?b"; a
  // head without two spaces leaves it empty.
  const std::size_t first_space = head.find(' ');
  const std::size_t second_space = head.find(' ', first_space + 1);
  if (first_space != std::string::npos && second_space != std::string::npos) {
    request.target = head.substr(first_space + 1, second_space - first_space - 1);
  }
  {
    // The request is recorded before the handler runs, so requests() also lists requests whose
    // route does not exist.
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  const TestResponse response = handler_(request);
  // Content-Length and "Connection: close" tell the client where the body ends and that the
  // connection closes after this one answer.
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                    "\r\nContent-Type: " + response.content_type +
                    "\r\nContent-Length: " + std::to_string(response.body.size()) +
                    "\r\nConnection: close\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "\r\n" + response.body;
  SSL_write(ssl, out.data(), static_cast<int>(out.size()));
  SSL_shutdown(ssl);
  SSL_free(ssl);
}

}  // namespace solvane::host::testing_support
