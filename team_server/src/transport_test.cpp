/*
 * Tests the port choice and the local-address fallback directly, then the HTTP framing through a
 * running server. Port tests keep ports busy with PortBlocker objects that live until the end of
 * their scope. Server tests send exact request bytes with send_raw and check the status, headers
 * and body of the Reply, or that no answer came.
 */
#include "transport.hpp"

#include <gtest/gtest.h>

#include "solvane/team_server/server.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

using testing::PortBlocker;
using testing::Reply;
using testing::send_raw;

TEST(PortChoice, TenPortsFromTheRequestedOneBelow65535) {
  const struct {
    std::uint16_t requested;
    std::uint16_t first;
    std::size_t count;
  } cases[] = {
      {0, 47820, 10}, {8080, 8080, 10}, {65530, 65530, 5}, {65534, 65534, 1}, {65535, 0, 0}};
  for (const auto& c : cases) {
    const std::vector<std::uint16_t> ports = candidate_ports(c.requested);
    ASSERT_EQ(ports.size(), c.count) << c.requested;
    // Each list must run without gaps from first, e.g. 8080 to 8089.
    for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(ports[i], c.first + i);
  }
}

TEST(PortChoice, BusyPortsAreSkipped) {
  // A port the system has just found free, and the two before it made busy: held
  // here, or already taken by another program, busy either way. Another
  // program may take the free one meanwhile, so the draw is tried again; a
  // listener that does not skip to it fails every time.
  bool skipped = false;
  for (int attempt = 0; attempt < 20 && !skipped; ++attempt) {
    const std::uint16_t free = testing::free_port();
    // Keeps free - 2 positive and the ten candidates from it below 65535.
    if (free < 3 || free > 65525) continue;
    std::vector<PortBlocker> blockers;
    blockers.emplace_back(static_cast<std::uint16_t>(free - 2));
    blockers.emplace_back(static_cast<std::uint16_t>(free - 1));
    // The listener starts two below free, so with those two busy the first port it can bind is
    // free itself, unless another program took it.
    ListenOutcome next = open_listener(static_cast<std::uint16_t>(free - 2));
    ASSERT_TRUE(next.error.empty()) << next.error;
    // The loop ends at the first attempt where that happened; the blockers and listener of each
    // attempt go out of scope before the next draw.
    skipped = next.port == free;
  }
  EXPECT_TRUE(skipped) << "the first free port after two busy ones was never chosen";
}

TEST(PortChoice, TheSystemChoosesWhenEveryCandidateIsBusy) {
  // From 65530 the candidates are 65530 to 65534. Each is held here or, when it
  // cannot be, already busy: either way the listener must go past all of them.
  std::vector<PortBlocker> blockers;
  // The blockers live until the end of the test, so every candidate stays busy while open_listener
  // runs.
  for (std::uint16_t p = 65530; p <= 65534; ++p) blockers.emplace_back(p);
  const ListenOutcome system_chosen = open_listener(65530);
  ASSERT_TRUE(system_chosen.error.empty()) << system_chosen.error;
  EXPECT_NE(system_chosen.port, 0);
  // The port-0 fallback must give a real port, and the test expects it below the busy range.
  EXPECT_TRUE(system_chosen.port < 65530) << system_chosen.port;
}

TEST(LocalAddress, ProbesThatOnlyReachLoopbackFallBackTo127) {
  EXPECT_EQ(choose_local_address({}), "127.0.0.1");
  EXPECT_EQ(choose_local_address({"127.0.0.1:80", "0.0.0.0:80", "pas une adresse", "1.2.3.4"}),
            "127.0.0.1");
}

class Transport : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    // Each test starts the server on the fixture's snapshot; port_ is where raw requests go.
    start(snapshot_);
  }
  [[nodiscard]] Reply raw(std::string_view request) const { return send_raw(port_, request); }
};

TEST_F(Transport, ResponseHeadIsExactlyTheFixedOne) {
  const Reply reply = raw("GET /api/wifi/info HTTP/1.1\r\n\r\n");
  const std::string body = reply.body;
  // The head is compared byte for byte, in this header order, with Content-Length taken from the
  // body received.
  EXPECT_EQ(reply.raw,
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: application/json; charset=utf-8\r\n"
            "Content-Length: " +
                std::to_string(body.size()) +
                "\r\n"
                "Cache-Control: no-store\r\n"
                "Connection: close\r\n"
                "\r\n" +
                body);
  // The body values come from the fixture's snapshot, at revision 1 after a single start.
  EXPECT_EQ(body, R"({"mode_principal":true,"app_nom":"VELDOR Solvane Pro","app_version":"2.1.0",)"
                  R"("structure_nom":"Association du quartier Bel-Air","revision":1})");
}

TEST_F(Transport, MethodsAndPaths) {
  const struct {
    std::string_view request_line;
    int status;
    std::string_view content_type;
    std::string_view body;  // "*" for the start page
  } cases[] = {
      {"OPTIONS /api/wifi/mutate", 204, "text/plain", ""},
      {"OPTIONS *", 204, "text/plain", ""},
      {"PUT /", 405, "text/plain", "Method Not Allowed"},
      {"DELETE /api/wifi/snapshot", 405, "text/plain", "Method Not Allowed"},
      {"POST /ailleurs", 405, "text/plain", "Method Not Allowed"},
      {"POST /api/wifi/info", 405, "text/plain", "Method Not Allowed"},
      {"get /", 405, "text/plain", "Method Not Allowed"},
      // GET or HEAD of a POST route, HEAD of a GET route: static, so the start page.
      {"GET /api/wifi/login", 200, "text/html; charset=utf-8", "*"},
      {"HEAD /api/wifi/info", 200, "text/html; charset=utf-8", ""},
      {"GET /API/WIFI/INFO", 200, "text/html; charset=utf-8", "*"},
  };
  // Lowercase get is refused with 405 while an uppercased path falls to the start page; OPTIONS
  // gets an empty 204 for a route and for "*".
  for (const auto& c : cases) {
    const Reply reply = raw(std::string(c.request_line) + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(reply.status, c.status) << c.request_line;
    EXPECT_EQ(reply.headers.at("Content-Type"), c.content_type) << c.request_line;
    // The start page is recognised by a marker it contains, not compared whole.
    if (c.body == "*") {
      EXPECT_NE(reply.body.find("veldor-wifi-host"), std::string::npos) << c.request_line;
    } else {
      EXPECT_EQ(reply.body, c.body) << c.request_line;
    }
  }
}

TEST_F(Transport, HeadAnswersTheHeadersOfGetWithoutBody) {
  const Reply full = raw("GET / HTTP/1.1\r\n\r\n");
  const Reply head = raw("HEAD / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(head.headers, full.headers);
  // HEAD announces the Content-Length of the GET body it leaves out.
  EXPECT_EQ(head.headers.at("Content-Length"), std::to_string(full.body.size()));
}

TEST_F(Transport, OversizedHeaderBlockGetsNoAnswer) {
  // The header block is some 70 KB long; the test expects the connection to end without any reply.
  const Reply reply = raw("GET / HTTP/1.1\r\nX-Long: " + std::string(70000, 'a') + "\r\n\r\n");
  EXPECT_FALSE(reply.answered);
  // The server lives on.
  EXPECT_EQ(raw("GET /api/wifi/info HTTP/1.1\r\n\r\n").status, 200);
}

TEST_F(Transport, ConnectionClosedBeforeTheHeadersEndGetsNoAnswer) {
  // The headers never reach their blank line before the client stops sending.
  EXPECT_FALSE(raw("GET / HTTP/1.1\r\nHost: x\r\n").answered);
}

// The join route shows what body the server read: a code it knows, or not.
TEST_F(Transport, BodyIsCutToContentLengthAndALetterMeansEmpty) {
  const std::string json = R"({"code":"111111"})";
  // Content-Length covers only the JSON, so the trailing bytes stay unread and the code 111111 is
  // found.
  const Reply cut =
      raw("POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: " + std::to_string(json.size()) +
          "\r\n\r\n" + json + "} trailing garbage");
  EXPECT_EQ(cut.status, 200) << cut.body;

  // The same JSON follows, yet the answer is the unknown-code 404, so those body bytes were not
  // taken as the body.
  const Reply letter =
      raw("POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 1a\r\n\r\n" + json);
  EXPECT_EQ(letter.status, 404);
  EXPECT_EQ(letter.json()["erreur"], "Code d'invitation introuvable sur l'appareil maître.");
}

TEST_F(Transport, StopClosesTheListenerAndStartOpensANewOne) {
  server_->stop();
  // After stop the port no longer answers.
  EXPECT_FALSE(raw("GET / HTTP/1.1\r\n\r\n").answered);
  const Json status = parse_or_discarded(server_->status_json());
  EXPECT_EQ(status["actif"], false);
  EXPECT_EQ(status["url_base"], "");

  // Restarting on the same port succeeds right after stop, even with a snapshot that is not JSON.
  const TextOutcome again = server_->start(port_, "pas du json");
  ASSERT_TRUE(again.ok) << again.text;
  EXPECT_EQ(parse_or_discarded(again.text)["port"], port_);
  EXPECT_EQ(raw("GET /api/wifi/info HTTP/1.1\r\n\r\n").status, 200);
}

TEST_F(Transport, StartWhileRunningOnlyRefreshesTheSnapshot) {
  Json changed = snapshot_;
  changed["app_nom"] = "Autre nom";
  // Asking for port 0 while running keeps port_; the new snapshot raises the revision from 1 to 2
  // and shows through the info route.
  const TextOutcome again = server_->start(0, changed.dump());
  ASSERT_TRUE(again.ok);
  const Json status = parse_or_discarded(again.text);
  EXPECT_EQ(status["port"], port_);
  EXPECT_EQ(status["actif"], true);
  EXPECT_EQ(status["ip"], "127.0.0.1");
  EXPECT_EQ(status["url_base"], "http://127.0.0.1:" + std::to_string(port_));
  EXPECT_EQ(status["revision"], 2);
  EXPECT_EQ(testing::get(port_, "/api/wifi/info").json()["app_nom"], "Autre nom");
}

TEST_F(Transport, ConcurrentClientsAreAllAnswered) {
  std::vector<std::thread> clients;
  std::atomic<int> ok{0};
  // 32 clients connect at the same time, and every one must get a 200.
  for (int i = 0; i < 32; ++i) {
    clients.emplace_back([&] {
      if (raw("GET /api/wifi/info HTTP/1.1\r\n\r\n").status == 200) ++ok;
    });
  }
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(ok.load(), 32);
}

}  // namespace
}  // namespace solvane::team_server
