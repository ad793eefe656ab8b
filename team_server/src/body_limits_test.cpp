// Request bodies are read outside the state lock, once, in time linear in
// their size, and refused past their limits while being read.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "json.hpp"
#include "request_body.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

using testing::Connection;
using testing::Reply;

TEST(ParseLimited, RepeatedKeysKeepTheirFirstPlaceAndLastValueAndLimitsRefuse) {
  const JsonParse repeated = parse_limited(R"({"a":1,"b":2,"a":{"c":3,"c":4},"d":5})", {});
  ASSERT_TRUE(repeated.value);
  EXPECT_EQ(repeated.value->dump(), R"({"a":{"c":4},"b":2,"d":5})");

  const struct {
    std::string_view text;
    JsonLimits limits;
    bool accepted;
  } cases[] = {
      {R"({"a":1,"b":2})", {.max_keys = 2}, true},
      {R"({"a":1,"b":{"c":2}})", {.max_keys = 2}, false},
      {"[[1]]", {.max_depth = 2}, true},
      {"[[[1]]]", {.max_depth = 2}, false},
      {R"(["abc"])", {.max_string_bytes = 3}, true},
      {R"(["abcd"])", {.max_string_bytes = 3}, false},
      {R"({"abcd":1})", {.max_string_bytes = 3}, false},
      {"[1,2]", {.max_values = 3}, true},
      {"[1,2,3]", {.max_values = 3}, false},
  };
  for (const auto& c : cases) {
    const JsonParse parsed = parse_limited(c.text, c.limits);
    EXPECT_EQ(parsed.value.has_value(), c.accepted) << c.text;
    EXPECT_EQ(parsed.over_limits, !c.accepted) << c.text;
  }
  const JsonParse broken = parse_limited(R"({"a":)", {});
  EXPECT_FALSE(broken.value);
  EXPECT_FALSE(broken.over_limits);
  EXPECT_FALSE(broken.error.empty());
}

constexpr std::string_view kSignIn = R"("identifiant":"gest","pin_hash_hex":"pin-gest")";

// An object of `count` members besides the sign-in's two, each key
// `key_bytes` long and sharing all but its end with the others, which is the
// costliest to sort.
std::string many_keys(std::size_t count, std::size_t key_bytes, bool same_key = false) {
  std::string body = "{";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string end = same_key ? std::string("0") : std::to_string(i);
    body += '"' + std::string(key_bytes - end.size(), 'k') + end + "\":0,";
  }
  return body + std::string(kSignIn) + "}";
}

std::string nested(std::size_t depth) {
  // The body's object is the first level.
  return "{" + std::string(kSignIn) + ",\"x\":" + std::string(depth - 1, '[') +
         std::string(depth - 1, ']') + "}";
}

std::string long_strings(std::size_t count, std::size_t bytes) {
  std::string body = "{";
  for (std::size_t i = 0; i < count; ++i) {
    body += "\"s" + std::to_string(i) + "\":\"" + std::string(bytes, 'x') + "\",";
  }
  return body + std::string(kSignIn) + "}";
}

std::string many_values(std::size_t count) {
  std::string body = "{\"v\":[";
  for (std::size_t i = 0; i < count; ++i) body += i == 0 ? "0" : ",0";
  return body + "]," + std::string(kSignIn) + "}";
}

std::string login_request(std::string_view body) {
  return "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body);
}

// Room for the request line and headers within the largest body read.
constexpr std::size_t kLargestBody = 4'194'304;

class HostileBodies : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
  }
};

TEST_F(HostileBodies, BodiesAtEveryLimitAreReadAndOnePastItIsTakenAsEmpty) {
  // Three keys are the sign-in's two and the wrapper's; values count the
  // object, its members and the array.
  const struct {
    std::string name;
    std::string body;
    int status;
  } cases[] = {
      {"keys at the limit, long and alike", many_keys(kMaxBodyKeys - 2, 400), 200},
      {"one key too many", many_keys(kMaxBodyKeys - 1, 8), 401},
      {"100 000 keys", many_keys(100'000, 8), 401},
      {"one key repeated to the limit", many_keys(kMaxBodyKeys - 2, 400, true), 200},
      {"depth at the limit", nested(kMaxJsonDepth), 200},
      {"one level too deep", nested(kMaxJsonDepth + 1), 401},
      {"strings at the limit", long_strings(3, kMaxBodyStringBytes), 200},
      {"one byte too long", long_strings(1, kMaxBodyStringBytes + 1), 401},
      {"values at the limit", many_values(kMaxBodyValues - 4), 200},
      {"one value too many", many_values(kMaxBodyValues - 3), 401},
  };
  int source = 10;
  for (const auto& c : cases) {
    ASSERT_LE(c.body.size(), kLargestBody) << c.name;
    // Each from its own device, so that the refusals slow none of the others.
    const std::string from = "127.0.0." + std::to_string(++source);
    const Reply reply = testing::send_raw(port_, login_request(c.body), from.c_str());
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.substr(0, 200);
    if (c.status == 401) {
      EXPECT_EQ(reply.json()["erreur"], "Identifiant introuvable sur l'appareil maître.") << c.name;
    }
  }

  // A change past the limits is refused with its reason rather than as incomplete.
  const std::string token = sign_in("gest", "pin-gest");
  const std::string change = R"({"op_uuid":"op-gros","type":"upsert","table":"module1",)"
                             R"("record":{"id":"r-gros","texte":")" +
                             std::string(kMaxBodyStringBytes + 1, 'x') + "\"}}";
  const Reply refused = testing::post(port_, "/api/wifi/mutate", change, token);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json()["erreur"],
            "Modification trop volumineuse pour l'appareil maître : elle n'a pas été acceptée.");
  EXPECT_TRUE(pull()["mutations"].empty());
}

TEST_F(HostileBodies, InfoIsAnsweredWhileTheLargestBodiesAreBeingRead) {
  const std::vector<std::string> bodies = {many_keys(kMaxBodyKeys - 2, 400), many_keys(100'000, 8),
                                           many_values(kMaxBodyValues - 4)};
  constexpr int kRequests = 6;
  std::atomic<int> sent{0};
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int i = 0; i < kRequests; ++i) {
    senders.emplace_back([&, i] {
      const std::string from = "127.0.1." + std::to_string(i + 1);
      Connection connection(port_, from.c_str());
      const bool whole = connection.send(login_request(bodies[i % bodies.size()]));
      ++sent;
      const std::string answer = connection.receive_all();
      EXPECT_TRUE(whole);
      EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n") ||
                  answer.starts_with("HTTP/1.1 401 Unauthorized\r\n"))
          << answer.substr(0, 100);
      ++answered;
    });
  }
  while (sent.load() < kRequests) std::this_thread::yield();
  // Every body is in the server's hands; reading them holds up no route.
  EXPECT_EQ(get("/api/wifi/info").status, 200);
  EXPECT_LT(answered.load(), kRequests);
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(answered.load(), kRequests);
}

}  // namespace
}  // namespace solvane::team_server
