// Changes sent at the same time: one write for all of them, every one
// answered, and nothing of a batch kept when its write fails.
#include "group_commit.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "child_process.hpp"
#include "routes.hpp"
#include "snapshot.hpp"
#include "state_file.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

// Each sender's change and the answer it gets, sent while a host command
// holds the state, so that they all wait for the same write.
std::vector<Response> send_together(GroupCommit& commits, const std::vector<int>& statuses,
                                    const GroupCommit::Write& write) {
  // The test holds the state lock while the senders start, so no write can take the state and
  // every change has to queue.
  StateLock state_lock;
  state_lock.lock();
  std::vector<Response> answers(statuses.size());
  std::vector<std::thread> senders;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    senders.emplace_back([&, i] {
      // Each apply adds a batch entry only for status 200, so the batch size counts accepted
      // changes. The body carries the sender's index.
      answers[i] = commits.submit(
          state_lock,
          [&, i](ChangeBatch& batch) {
            if (statuses[i] == 200) batch.emplace_back();
            return text_response(statuses[i], std::to_string(i));
          },
          write);
    });
  }
  while (commits.waiting() < statuses.size()) std::this_thread::yield();
  state_lock.unlock();
  for (std::thread& sender : senders) sender.join();
  return answers;
}

TEST(GroupCommit, ChangesSentTogetherShareOneWriteAndAreEachAnswered) {
  GroupCommit commits;
  std::vector<std::size_t> writes;
  const std::vector<Response> answers =
      send_together(commits, {200, 200, 400, 200, 200}, [&](ChangeBatch& batch) {
        writes.push_back(batch.size());
        batch.clear();
        return std::optional<Response>();
      });
  // Five senders including one 400 give exactly one write holding 4 entries.
  EXPECT_EQ(writes, std::vector<std::size_t>{4});
  // Each sender gets back its own answer, matched by its index.
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].body, std::to_string(i));
}

TEST(GroupCommit, AFailedWriteRefusesEveryAcceptanceAndConflictOfItsBatch) {
  GroupCommit commits;
  const std::vector<Response> answers =
      send_together(commits, {200, 409, 403, 200}, [](ChangeBatch& batch) {
        batch.clear();
        return std::optional<Response>(error_response(503, "refusée"));
      });
  // The failed write turns the 200 and 409 answers into its 503, while the 403 stays as it was.
  const int expected[] = {503, 503, 403, 503};
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].status, expected[i]) << i;
  // The body "2" shows that the 403 answer is still the sender's own.
  EXPECT_EQ(answers[2].body, "2");
}

// The state as the devices and the state file see it.
Json observable(const TeamState& state) {
  // The queue and applied ids are copied into arrays so two states compare with a single ==.
  Json queue = Json::array();
  for (const Json& change : state.mutation_queue) queue.push_back(change);
  Json applied = Json::array();
  for (const std::string& op_uuid : state.applied_op_uuids) applied.push_back(op_uuid);
  return {{"tables", state.tables},   {"tombstones", state.tombstones},
          {"queue", queue},           {"applied", applied},
          {"revision", state.revision}};
}

// Builds the request as the HTTP layer would: content_length comes from the body, and bearer is
// set only for a non-empty token.
Request post(std::string_view path, const Json& body, const std::string& token = {}) {
  Request request{.method = "POST", .path = std::string(path), .body = body.dump()};
  request.content_length = request.body.size();
  if (!token.empty()) request.bearer = token;
  return request;
}

TEST(ChangeBatch, AFailedWriteUndoesEveryChangeOfTheBatchAndTheirRetryIsWritten) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    solvane::test_support::unique_name("solvane-lot-");
  std::filesystem::create_directories(dir);
  // A file where the data folder should be: nothing can be written under it.
  const std::optional<std::filesystem::path> blocked = dir / "fichier";
  std::ofstream(*blocked) << "x";
  const std::optional<std::filesystem::path> writable = dir / "donnees";
  // A counting source keeps tokens and ids the same on every run.
  const RandomSource random = testing::counting_random();
  const std::int64_t now = testing::kStartMs;

  TeamState state;
  apply_snapshot(state, testing::team_snapshot(now));
  Context context{state, random, writable, now, "127.0.0.1"};
  const Request login = post("/api/wifi/login", {{"identifiant", "gest"}, {"pin_hash_hex", "pin-gest"}});
  // The login goes straight through handle_api, with no socket involved.
  const Response signed_in = handle_api(context, login, read_body(login));
  ASSERT_EQ(signed_in.status, 200) << signed_in.body;
  const std::string token = parse_or_discarded(signed_in.body)["token"];

  // The five changes add a new record, replace an existing one, delete one, create a new table and
  // change the first record again, all within one batch.
  const Json changes[] = {
      {{"op_uuid", "op-nouveau"}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", "r-n"}}}},
      {{"op_uuid", "op-remplace"}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", "r5"}}}},
      {{"op_uuid", "op-supprime"}, {"type", "delete"}, {"table", "module1"}, {"id", "r-sans-version"}},
      {{"op_uuid", "op-table"}, {"type", "upsert"}, {"table", "t-neuve"}, {"record", {{"id", "x"}}}},
      // Over the first change of the batch.
      {{"op_uuid", "op-encore"}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", "r-n"}, {"v", 2}}}},
  };
  // Applies every change into one batch on the given Context. Each must be taken as new, never as
  // an idempotent repeat.
  const auto apply_all = [&](Context& on) {
    ChangeBatch batch;
    for (const Json& change : changes) {
      const Request request = post("/api/wifi/mutate", change, token);
      const Response applied = apply_mutation(on, request, read_body(request), batch);
      EXPECT_EQ(applied.status, 200) << applied.body;
      EXPECT_FALSE(parse_or_discarded(applied.body).contains("idempotent"));
    }
    EXPECT_EQ(batch.size(), std::size(changes));
    return batch;
  };

  const Json before = observable(state);
  Context failing{state, random, blocked, now, "127.0.0.1"};
  ChangeBatch batch = apply_all(failing);
  // Writing under the blocked path fails, and the refusal comes back as 503.
  const std::optional<Response> refused = write_changes(failing, batch);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 503);
  // Every in-memory change of the batch is undone, including the new table and the change made
  // over an earlier one, while write_error records the failure.
  EXPECT_EQ(observable(state), before);
  EXPECT_FALSE(state.write_error.empty());

  // Sent again, the same changes are taken as new, and read back from the disk.
  batch = apply_all(context);
  EXPECT_FALSE(write_changes(context, batch).has_value());
  TeamState loaded;
  apply_snapshot(loaded, testing::team_snapshot(now));
  // Reloading from the snapshot plus the state file must rebuild the queue, the tables and the
  // revision that the successful write left in memory.
  load_state_file(loaded, writable, now);
  EXPECT_EQ(observable(loaded)["queue"], observable(state)["queue"]);
  EXPECT_EQ(loaded.tables, state.tables);
  EXPECT_EQ(loaded.revision, state.revision);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace solvane::team_server
