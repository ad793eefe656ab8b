// The desktop's commands (publish, pull, acknowledge, revoke, stop and start)
// run while phones send changes and read the snapshot over real sockets: every
// change answered 200 reaches the desktop, none comes back once acknowledged,
// and a revoked device is refused at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

using testing::Reply;

constexpr int kPhones = 3;
constexpr int kChangesPerPhone = 60;

class Concurrency : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
    current_port_ = port_;
  }
  std::atomic<std::uint16_t> current_port_{0};
};

struct Phone {
  std::string identifiant;
  std::string pin;
};

TEST_F(Concurrency, DesktopCommandsAndPhoneRequestsAtTheSameTime) {
  const Phone phones[kPhones] = {{"gest", "pin-gest"}, {"proprio", "pin-proprio"}, {"gest", "pin-gest"}};
  std::mutex answered_mutex;
  std::set<std::string> answered;  // op_uuids answered 200
  std::atomic<int> phones_done{0};
  std::atomic<int> unexpected{0};
  std::atomic<bool> abandoned{false};  // the desktop side failed: the phones stop too

  const auto sign_in_at = [](std::uint16_t port, const Phone& phone) -> std::optional<std::string> {
    const Reply reply = testing::post(
        port, "/api/wifi/login",
        Json({{"identifiant", phone.identifiant}, {"pin_hash_hex", phone.pin}}).dump());
    if (reply.status != 200) return std::nullopt;
    return reply.json()["token"].get<std::string>();
  };

  std::vector<std::thread> threads;
  for (int p = 0; p < kPhones; ++p) {
    threads.emplace_back([&, p] {
      std::optional<std::string> token;
      for (int i = 0; i < kChangesPerPhone && !abandoned;) {
        const std::uint16_t port = current_port_;
        if (!token) {
          token = sign_in_at(port, phones[p]);
          continue;  // refused while sharing stops: tried again
        }
        const std::string op = "op-" + std::to_string(p) + "-" + std::to_string(i);
        const Json body = {{"op_uuid", op},
                           {"type", "upsert"},
                           {"table", "module1"},
                           {"record", {{"id", "r-" + std::to_string(p) + "-" + std::to_string(i % 4)}}}};
        const Reply reply = testing::post(port, "/api/wifi/mutate", body.dump(), *token);
        if (reply.status == 200) {
          const std::lock_guard lock(answered_mutex);
          answered.insert(op);
          ++i;
        } else if (reply.status == 401) {
          token.reset();  // revoked by the desktop: signs in again and sends the change again
        } else if (reply.answered) {
          ++unexpected;
          ADD_FAILURE() << reply.status << " " << reply.body;
          ++i;
        } else {
          std::this_thread::yield();  // sharing is stopping or starting again
        }
        if (i % 5 == 0 && token) {
          const int status = testing::get(port, "/api/wifi/snapshot", *token).status;
          if (status != 200 && status != 401 && status != 0) ++unexpected;
        }
      }
      ++phones_done;
    });
  }

  // The desktop, as its two-second loop does, only faster.
  std::set<std::string> pulled_ever;
  std::set<std::string> acknowledged;
  int round = 0;
  const auto desktop_round = [&] {
    const Json pulled = pull();
    std::vector<std::string> stored;
    for (const Json& change : pulled["mutations"]) {
      const std::string op = change["op_uuid"];
      EXPECT_FALSE(acknowledged.contains(op)) << op << " handed over again once acknowledged";
      pulled_ever.insert(op);
      stored.push_back(op);
    }
    const TextOutcome ack = server_->acknowledge_changes(stored);
    ASSERT_TRUE(ack.ok) << ack.text;
    acknowledged.insert(stored.begin(), stored.end());
    ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
    ++round;
    if (round % 4 == 0) {
      // A phone's session ended by the owner: refused from its next request on.
      const Json sessions = parse_or_discarded(server_->status_json())["sessions"];
      if (!sessions.empty()) {
        const std::string victim = sessions[0]["token"];
        ASSERT_TRUE(server_->revoke_session(victim).ok);
        EXPECT_EQ(testing::get(current_port_, "/api/wifi/snapshot", victim).status, 401);
      }
    }
    if (round % 7 == 0) {
      ASSERT_TRUE(server_->stop().ok);
      const TextOutcome started = server_->start(current_port_, snapshot_.dump());
      ASSERT_TRUE(started.ok) << started.text;
      current_port_ = parse_or_discarded(started.text)["port"].get<std::uint16_t>();
    }
  };
  while (phones_done < kPhones) {
    desktop_round();
    if (HasFatalFailure()) {
      abandoned = true;
      break;
    }
  }
  for (std::thread& t : threads) t.join();
  if (abandoned) return;
  desktop_round();

  EXPECT_EQ(unexpected, 0);
  EXPECT_GT(round, 7) << "the desktop's commands never overlapped the phones' requests";
  for (const std::string& op : answered) {
    EXPECT_TRUE(pulled_ever.contains(op)) << op << " answered 200 but never handed over";
  }
  EXPECT_EQ(pull()["mutations"], Json::array());
}

}  // namespace
}  // namespace solvane::team_server
