/*
 * Tests the state file: how package identifiers become folder names, where the file lives, its
 * owner-only modes, what a write holds, how the journal is folded in, and what survives a restart.
 * The fixture tests drive a running server over HTTP with a controllable clock and restart it
 * between steps. `merge_state_file` is also checked alone against content with malformed entries.
 */
#include "state_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "child_process.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

Json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return parse_or_discarded(text.str());
}

// Worked cases: "../../etc" becomes ".._.._etc", loses its outer dots to "_.._etc", still holds
// ".." and so falls back; "..\\x" becomes ".._x" and then "_x"; "   " and "..." leave nothing and
// fall back; the two-byte "é" becomes a single "_".
TEST(StateFileName, PackageIdentifierIsCleaned) {
  const struct {
    std::string_view name;
    std::string_view cleaned;
  } cases[] = {
      {"com.veldor.solvane", "com.veldor.solvane"},
      {"", "com.veldor.app"},
      {"   ", "com.veldor.app"},
      {"...", "com.veldor.app"},
      {"a..b", "com.veldor.app"},
      {"../../etc", "com.veldor.app"},
      {"..\\x", "_x"},
      {".cache.", "cache"},
      {"é.app", "_.app"},
      {"a/b", "a_b"},
      {" x y ", "x y"},
  };
  // Every case passes "com.veldor.app" as the fallback, which is what the refused names expect.
  for (const auto& c : cases) EXPECT_EQ(clean_name(c.name, "com.veldor.app"), c.cleaned) << c.name;
  EXPECT_EQ(state_file_path(std::filesystem::path("/data"), "com.veldor.solvane"),
            std::filesystem::path("/data/VELDOR/com.veldor.solvane/wifi_state.json"));
  EXPECT_EQ(state_file_path(std::nullopt, "com.veldor.solvane"), std::nullopt);
}

// Each test starts a server on `snapshot_`; `mutate` posts one upsert to table module1 under the
// given operation identifier and record id.
class StateFile : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
  }
  testing::Reply mutate(const std::string& token, std::string_view op_uuid, std::string_view id) {
    return post(
        "/api/wifi/mutate",
        {{"op_uuid", op_uuid}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", id}}}},
        token);
  }
};

// 0600 means read and write for the owner and nothing for anyone else; where `unix_mode` gives
// nothing the test is skipped rather than failed.
TEST_F(StateFile, FileAndJournalAreReadableByTheirOwnerOnly) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(token, "op-1", "r-1").status, 200);
  // A change is one line appended to the journal beside the file.
  for (const auto& path : {state_file(), journal_path(state_file())}) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::optional<unsigned> mode = solvane::test_support::unix_mode(path);
    if (!mode) GTEST_SKIP() << "Unix modes only: Windows access lists need a real Windows machine";
    EXPECT_EQ(*mode, 0600U) << path;
  }
}

// One accepted change leaves revision 2, the change in the queue and its identifier among the
// applied ones.
TEST_F(StateFile, WrittenWithSessionsIdentifiersRevisionAndQueue) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(token, "op-1", "r-1").status, 200);
  EXPECT_EQ(read_json(state_file())["sessions"][0]["token"], token);
  TeamState loaded;
  loaded.identifiant_paquet = "com.veldor.solvane";
  // A fresh state with the same package identifier reads the file and then its journal, as a
  // restart would.
  load_state_file(loaded, data_dir_, clock_.now());
  const Json content = state_file_content(loaded);
  EXPECT_EQ(content["sessions"][0]["token"], token);
  EXPECT_EQ(content["applied_op_uuids"], Json::array({"op-1"}));
  EXPECT_EQ(content["revision"], 2);
  EXPECT_EQ(content["mutations_en_attente"][0]["op_uuid"], "op-1");
  // Once written whole the journal is empty; no temporary file is left beside them.
  acknowledge(pull()["mutations"]);
  EXPECT_EQ(std::filesystem::file_size(journal_path(state_file())), 0U);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state_file().parent_path()), {}), 2);
}

// 300 changes cycle over seven record ids, so records are overwritten while every change stays
// queued.
TEST_F(StateFile, JournalIsFoldedIntoTheFileAndATornLastLineIsIgnored) {
  const std::string token = sign_in("gest", "pin-gest");
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(mutate(token, "op-" + std::to_string(i), "r-" + std::to_string(i % 7)).status, 200);
  }
  // Folded in every so often, so the journal never holds every change.
  const Json whole = read_json(state_file());
  // At least 256 queued changes already in the whole file, and a journal under 100 bytes per
  // change, show that folding happened along the way.
  EXPECT_GE(whole["mutations_en_attente"].size(), 256U);
  EXPECT_LT(std::filesystem::file_size(journal_path(state_file())), 300U * 100);

  server_.reset();
  // With the server stopped, an unfinished line is appended as a torn write; its revision of 999
  // must not be taken.
  std::ofstream(journal_path(state_file()), std::ios::app) << R"({"revision":999,"change":{"op)";
  restart();
  const Json pulled = pull();
  ASSERT_EQ(pulled["mutations"].size(), 300U);
  EXPECT_EQ(pulled["mutations"].back()["op_uuid"], "op-299");
  // 300 changes, revision 301, the last one op-299: nothing from the torn line came through.
  EXPECT_EQ(pulled["revision"], 301);
  acknowledge(pulled["mutations"]);
  // After the acknowledgement a new change is the only one queued, so the acknowledged ones do not
  // come back after the second restart.
  EXPECT_EQ(mutate(token, "op-après", "r-1").status, 200);
  restart();
  EXPECT_EQ(pull()["mutations"][0]["op_uuid"], "op-après");
}

// The first session is about a day old when the server restarts; the second was signed in 1001 ms
// before it.
TEST_F(StateFile, RestartKeepsWhatWasAcceptedAndDropsExpiredSessions) {
  const std::string old_token = sign_in("proprio", "pin-proprio");
  clock_.advance(86'400'000 - 1000);
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(token, "op-keep", "r-keep").status, 200);
  clock_.advance(1001);

  restart();
  const Json status = parse_or_discarded(server_->status_json());
  ASSERT_EQ(status["sessions"].size(), 1U);
  EXPECT_EQ(status["sessions"][0]["token"], token);
  EXPECT_EQ(status["revision"], 2);
  EXPECT_EQ(get("/api/wifi/snapshot", old_token).json()["erreur"], "Session inconnue ou expirée.");

  // The change accepted before the restart is still visible, still queued, still applied.
  const Json tables = get("/api/wifi/snapshot", token).json()["tables"];
  EXPECT_EQ(tables["module1"].back()["id"], "r-keep");
  // Replaying op-keep is reported idempotent because the applied identifiers survived the restart.
  EXPECT_EQ(mutate(token, "op-keep", "r-keep").json()["idempotent"], true);
  const Json pulled = pull();
  ASSERT_EQ(pulled["mutations"].size(), 1U);
  EXPECT_EQ(pulled["mutations"][0]["op_uuid"], "op-keep");

  // Pulled only, it comes back after another restart; acknowledged, it does not.
  restart();
  EXPECT_EQ(pull()["mutations"], pulled["mutations"]);
  acknowledge(pulled["mutations"]);
  restart();
  EXPECT_EQ(pull()["mutations"], Json::array());
}

// 300,001 ms is one millisecond past five minutes of inactivity, and the restart does not reset
// that count.
TEST_F(StateFile, IdleLimitStillAppliesAfterARestart) {
  const std::string token = sign_in("gest", "pin-gest");
  clock_.advance(300'001);
  restart();
  EXPECT_EQ(get("/api/wifi/snapshot", token).json()["erreur"],
            "Session expirée après 5 minutes d'inactivité.");
}

// The unreadable file is moved aside with its text untouched, its path reported as
// `fichier_etat_ecarte`, and a new file is written at the first sign-in.
TEST_F(StateFile, CorruptFileIsKeptAsideAndAFreshOneStarted) {
  std::filesystem::create_directories(state_file().parent_path());
  {
    std::ofstream out(state_file(), std::ios::trunc);
    out << "{pas du json";
  }
  restart();
  const Json status = parse_or_discarded(server_->status_json());
  // Its revision lost, the server takes one no phone has seen.
  EXPECT_EQ(status["revision"], 2);
  const std::string token = sign_in("gest", "pin-gest");
  EXPECT_EQ(read_json(state_file())["sessions"][0]["token"], token);
  std::ifstream kept(status["fichier_etat_ecarte"].get<std::string>());
  std::stringstream text;
  text << kept.rdbuf();
  EXPECT_EQ(text.str(), "{pas du json");
}

// At 1000 ms: "a" is kept, "b" is revoked, "c" expired at 500, "d" has no expiry and the string is
// not a session; 3 and 12 are dropped as not identifiers and not changes.
TEST_F(StateFile, MergeTakesOnlyWellFormedParts) {
  TeamState state;
  state.revision = 7;
  const Json content = {
      {"sessions", Json::array({{{"token", "a"}, {"expire_le_ms", 2000}},
                                {{"token", "b"}, {"expire_le_ms", 2000}, {"revoquee", true}},
                                {{"token", "c"}, {"expire_le_ms", 500}},
                                {{"token", "d"}},
                                "pas une session"})},
      {"applied_op_uuids", Json::array({"op-a", 3, "op-b"})},
      {"revision", 5},
      {"mutations_en_attente",
       Json::array(
           {{{"op_uuid", "op-b"}, {"type", "upsert"}, {"table", "t"}, {"record", {{"id", "x"}}}},
            12})}};
  merge_state_file(state, content, 1000);
  ASSERT_EQ(state.sessions.size(), 1U);
  EXPECT_EQ(state.sessions[0].token, "a");
  EXPECT_EQ(state.applied_op_uuids, (std::deque<std::string>{"op-a", "op-b"}));
  // The file's revision 5 is below memory's 7, so 7 stays.
  EXPECT_EQ(state.revision, 7U);
  EXPECT_EQ(state.mutation_queue.size(), 1U);
  // The queued upsert is also applied to its table.
  EXPECT_EQ(state.tables["t"][0]["id"], "x");
}

}  // namespace
}  // namespace solvane::team_server
