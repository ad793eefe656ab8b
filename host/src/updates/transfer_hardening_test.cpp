// The transfers' hardening, against a real curl and a local HTTPS server:
// what a hostile redirect, a user's .curlrc or a glob-like address would
// make curl do without it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.hpp"
#include "testing/https_server.hpp"
#include "testing/scoped_env.hpp"
#include "updates/transfer.hpp"

namespace solvane::host::updates {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpsTestServer;
using testing_support::ScopedEnv;
using testing_support::TestRequest;
using testing_support::TestResponse;

// Each test gets a fresh folder named after the test and an HTTPS server on localhost whose
// certificate curl is told to trust. It also gets a HOME holding a .curlrc that would add an
// X-Curlrc header. respond_ lets a test replace the default JSON reply.
class TransferHardening : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            ("solvane-curl-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears whatever an earlier run of the same test left behind.
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    server_ = std::make_unique<HttpsTestServer>(root_, [this](const TestRequest& r) {
      return respond_ ? respond_(r) : TestResponse{.body = R"({"ok":true})"};
    });
    // CURL_CA_BUNDLE points curl at the server's certificate, so the normal certificate check
    // passes without any insecure option.
    ca_ = std::make_unique<ScopedEnv>("CURL_CA_BUNDLE", server_->certificate().string());
    // A user configuration that would add a header to every request.
    std::ofstream(root_ / "home" / ".curlrc") << "header = \"X-Curlrc: lu\"\n";
    // HOME is switched only after .curlrc exists, so a curl run without -q would read that file.
    home_ = std::make_unique<ScopedEnv>("HOME", (root_ / "home").string());
  }
  void TearDown() override {
    home_.reset();
    ca_.reset();
    server_.reset();
    fs::remove_all(root_);
  }

  std::string origin() const { return "https://localhost:" + std::to_string(server_->port()); }

  platform::ProcessRun fetch_manifest(const std::string& url) const {
    return platform::run_captured(platform::transfer_program(), manifest_transfer_args(url));
  }

  fs::path root_;
  std::function<TestResponse(const TestRequest&)> respond_;
  std::unique_ptr<HttpsTestServer> server_;
  std::unique_ptr<ScopedEnv> ca_;
  std::unique_ptr<ScopedEnv> home_;
};

TEST_F(TransferHardening, IgnoresTheUsersCurlrcAndTakesBracketsLiterally) {
  // Without -g, curl would expand [1-3] as a glob into three requests; the server must instead see
  // the brackets as written.
  const platform::ProcessRun run = fetch_manifest(origin() + "/manifest?v=[1-3]");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(read_manifest_run(run, "curl").status, 200);
  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 1U) << "a glob would have made three requests";
  EXPECT_EQ(requests[0].target, "/manifest?v=[1-3]");
  // The .curlrc header would show up in the request head if curl had read the file.
  EXPECT_EQ(requests[0].head.find("X-Curlrc"), std::string::npos) << requests[0].head;
}

// A plain HTTP port on 127.0.0.1 that only tells whether anyone connected.
class PlainListener {
 public:
  // Binding the zeroed port lets the system pick a free loopback port, which getsockname then
  // reads back.
  PlainListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(socket_, 4) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "écoute locale impossible";
    }
    port_ = ntohs(address.sin_port);
  }
  ~PlainListener() { ::close(socket_); }
  PlainListener(const PlainListener&) = delete;
  PlainListener& operator=(const PlainListener&) = delete;

  int port() const { return port_; }
  // A connection waiting to be accepted means curl came.
  bool reached() const {
    // A zero timeout makes poll check once without waiting; a pending connection makes the
    // listening socket readable.
    pollfd waiting{socket_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }

 private:
  int socket_;
  int port_ = 0;
};

TEST_F(TransferHardening, RefusesRedirectsOffHttpsAndEndlessOnes) {
  const PlainListener plain;
  const struct {
    std::string_view name;
    std::string location;  // "" for a redirect back to the same address
    std::size_t requests;  // as many as the server saw before curl gave up
  } cases[] = {
      {"to plain HTTP", "http://127.0.0.1:" + std::to_string(plain.port()) + "/ailleurs", 1},
      {"in a loop", "", 11},
  };
  // Every request gets a 302 in both cases. In the loop case the redirect points back to the same
  // URL, so with --max-redirs 10 curl makes the first request plus ten redirected ones, 11 in all,
  // before failing.
  for (const auto& c : cases) {
    const std::string url = origin() + "/boucle";
    const std::string location = c.location.empty() ? url : c.location;
    respond_ = [location](const TestRequest&) {
      return TestResponse{.status = 302, .body = "", .headers = {{"Location", location}}};
    };
    // The server's request log spans both cases, so each case counts only what it added from here.
    const std::size_t before = server_->requests().size();
    const platform::ProcessRun run = fetch_manifest(url);
    EXPECT_NE(run.exit_code, 0) << c.name;
    const ManifestResult result = read_manifest_run(run, "curl");
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
    EXPECT_EQ(server_->requests().size() - before, c.requests) << c.name;
  }
  // This is checked once after both cases: --proto-redir =https must have kept curl from ever
  // connecting to the plain-HTTP port.
  EXPECT_FALSE(plain.reached()) << "curl followed the redirect to plain HTTP";
}

}  // namespace
}  // namespace solvane::host::updates
