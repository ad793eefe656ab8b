// A small HTTPS server on 127.0.0.1 for the update tests: a certificate made
// for the occasion (localhost, www.localhost, 127.0.0.1), one connection at a
// time, answers chosen by the test.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace solvane::host::testing_support {

struct TestRequest {
  std::string target;  // path and query
  std::string head;    // request line and headers, as received
};

struct TestResponse {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpsTestServer {
 public:
  using Handler = std::function<TestResponse(const TestRequest&)>;

  // Makes the key and certificate in `folder` and starts listening.
  HttpsTestServer(const std::filesystem::path& folder, Handler handler);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  // The certificate, for CURL_CA_BUNDLE.
  const std::filesystem::path& certificate() const { return certificate_; }
  std::vector<TestRequest> requests() const;

 private:
  void serve();
  void answer(int client);

  Handler handler_;
  std::filesystem::path certificate_;
  std::shared_ptr<void> ssl_context_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<TestRequest> requests_;
  std::thread thread_;
};

}  // namespace solvane::host::testing_support
