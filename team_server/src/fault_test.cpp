// The real server process killed outright in the middle of a burst of
// changes: every change it answered 200 is in the next pull, once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "child_process.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

// One run of the server process, its stdin and stdout as pipes.
class ServerProcess {
 public:
  // Launches the server executable with the data folder, the snapshot path and a free port. The
  // constructor blocks until the child prints its first line.
  ServerProcess(const std::filesystem::path& data_dir, const std::filesystem::path& snapshot)
      : child_(SOLVANE_TEAM_SERVER_PROCESS,
               {data_dir, snapshot, std::to_string(testing::free_port())}) {
    // That first line is read as the port the child opened. std::stoi throws if it is not a
    // number.
    port_ = static_cast<std::uint16_t>(std::stoi(child_.read_line()));
  }

  [[nodiscard]] std::uint16_t port() const { return port_; }
  void kill_now() { child_.kill_now(); }
  // pull is a text command on stdin and is answered by one JSON line on stdout.
  Json pull() {
    child_.write("pull\n");
    return parse_or_discarded(child_.read_line());
  }

 private:
  solvane::test_support::ChildProcess child_;
  std::uint16_t port_ = 0;
};

TEST(KilledServer, EveryAnsweredChangeIsInTheNextPullOnce) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    solvane::test_support::unique_name("solvane-team-kill-");
  // Each round starts from an emptied folder, so nothing written in one round carries into the
  // next.
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path snapshot = dir / "snapshot.json";
    std::ofstream(snapshot) << testing::team_snapshot(system_now_ms()).dump();

    std::set<std::string> answered;
    std::string token;
    {
      // Scoped so the killed process is gone before a new one opens the same folder.
      ServerProcess server(dir, snapshot);
      const testing::Reply login =
          testing::post(server.port(), "/api/wifi/login",
                        R"({"identifiant":"gest","pin_hash_hex":"pin-gest"})");
      ASSERT_EQ(login.status, 200) << login.body;
      token = login.json()["token"];

      std::mutex answered_mutex;
      std::atomic<int> count{0};
      std::atomic<bool> stop{false};
      std::atomic<int> writers_done{0};
      std::vector<std::thread> writers;
      for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&, w] {
          for (int i = 0; !stop; ++i) {
            // The round, writer and counter make every op_uuid unique across the test. Ids cycle
            // over five records and every fourth change is a delete, so writers keep changing the
            // same records.
            const std::string op = "op-" + std::to_string(round) + "-" + std::to_string(w) + "-" +
                                   std::to_string(i);
            const Json body = {{"op_uuid", op},
                               {"type", i % 4 == 3 ? "delete" : "upsert"},
                               {"table", "module1"},
                               {"id", "r-" + std::to_string(i % 5)},
                               {"record", {{"id", "r-" + std::to_string(i % 5)}, {"n", i}}}};
            const testing::Reply reply =
                testing::post(server.port(), "/api/wifi/mutate", body.dump(), token);
            // Once the process is killed, an unanswered post ends this writer.
            if (!reply.answered) break;  // the server is gone
            if (reply.status == 200) {
              const std::lock_guard lock(answered_mutex);
              answered.insert(op);
              ++count;
            }
          }
          ++writers_done;
        });
      }
      // Killed while the writers are still sending.
      while (count < 40 + 20 * round && writers_done == 0) std::this_thread::yield();
      // Read before the kill, so only a writer that ended on its own counts as the server failing
      // early.
      const bool stopped_early = writers_done > 0;
      server.kill_now();
      // stop is set after the kill, so writers keep sending right up to it.
      stop = true;
      for (std::thread& t : writers) t.join();
      ASSERT_FALSE(stopped_early) << "the server stopped answering before the kill";
    }

    // The restarted process reads only what the killed one left on disk.
    ServerProcess again(dir, snapshot);
    const Json pulled = again.pull()["mutations"];
    std::multiset<std::string> seen;
    for (const Json& change : pulled) seen.insert(change["op_uuid"].get<std::string>());
    for (const std::string& op : answered) {
      EXPECT_EQ(seen.count(op), 1U) << "round " << round << ": " << op;
    }
    // Checks every pulled change, including those written but never answered, for duplicates.
    for (const std::string& op : seen) EXPECT_EQ(seen.count(op), 1U) << op;
    // Sent again, an answered change is recognised and not queued a second time.
    const std::string op = *answered.begin();
    // The token from before the kill is reused with the restarted process.
    const testing::Reply resent = testing::post(
        again.port(), "/api/wifi/mutate",
        Json({{"op_uuid", op}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", "r-0"}}}})
            .dump(),
        token);
    // Recognised by its op_uuid, although this body can differ from the one first sent.
    EXPECT_EQ(resent.json()["idempotent"], true) << resent.body;
    // Handed over again, as long as the owner has not acknowledged them.
    EXPECT_EQ(again.pull()["mutations"], pulled);
  }
  // Reached only when the test runs to the end; a failed ASSERT returns before this cleanup.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace solvane::team_server
