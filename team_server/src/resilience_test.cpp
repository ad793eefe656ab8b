// The server under slow readers, failing disks, damaged files, crowds of
// connections and guessers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "guesses.hpp"
#include "snapshot.hpp"
#include "state_file.hpp"
#include "team_fixture.hpp"
#include "timestamps.hpp"

namespace solvane::team_server {
namespace {

using testing::Connection;
using testing::Reply;

Json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return parse_or_discarded(text.str(), kMaxJsonDepth + 3);
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Json upsert(std::string_view op_uuid, std::string_view id) {
  return {{"op_uuid", op_uuid}, {"type", "upsert"}, {"table", "module1"}, {"record", {{"id", id}}}};
}

class Resilience : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
  }
  [[nodiscard]] Json status() const { return parse_or_discarded(server_->status_json()); }
  [[nodiscard]] Reply mutate(const Json& body, const std::string& token) const {
    return post("/api/wifi/mutate", body, token);
  }
  [[nodiscard]] Json table(const std::string& token) const {
    return get("/api/wifi/snapshot", token).json()["tables"]["module1"];
  }
};

bool has_record(const Json& list, std::string_view id) {
  for (const Json& r : list) {
    if (r["id"] == id) return true;
  }
  return false;
}

TEST_F(Resilience, ASlowSnapshotReaderHoldsUpNoOtherRequest) {
  // Far larger than what the two sockets' buffers hold, so the answer cannot
  // be sent in full while its reader stops.
  Json big = snapshot_;
  for (int i = 0; i < 40'000; ++i) {
    big["tables"]["module1"].push_back(
        {{"id", "b" + std::to_string(i)}, {"texte", std::string(200, 'x')}});
  }
  start(big);
  const std::string token = sign_in("gest", "pin-gest");

  Connection reader(port_, "127.0.0.1", 4096);
  ASSERT_TRUE(reader.send("GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " + token +
                          "\r\n\r\n"));
  ASSERT_FALSE(reader.receive(64).empty());  // the answer has begun, and the reader stops

  // Meanwhile every route and host command is answered.
  EXPECT_EQ(get("/api/wifi/info").status, 200);
  EXPECT_EQ(mutate(upsert("op-pendant", "r-pendant"), token).status, 200);
  EXPECT_EQ(pull()["mutations"].size(), 1U);
  EXPECT_EQ(post("/api/wifi/login", {{"identifiant", "oper"}, {"pin_hash_hex", "faux"}}).status,
            401);

  // The reader then gets the whole answer as it stood when asked: built under
  // the lock, sent after it.
  const std::string rest = reader.receive_all();
  const Json body = parse_or_discarded(rest.substr(rest.find("\r\n\r\n") + 4));
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body["revision"], 1);
  EXPECT_FALSE(has_record(body["tables"]["module1"], "r-pendant"));
  EXPECT_EQ(body["tables"]["module1"].size(), 40'002U);
}

TEST_F(Resilience, SnapshotTextIsReusedUntilTheTablesChange) {
  const std::string token = sign_in("gest", "pin-gest");
  const std::string first = get("/api/wifi/snapshot", token).body;
  EXPECT_EQ(get("/api/wifi/snapshot", token).body, first);
  ASSERT_EQ(mutate(upsert("op-1", "r-1"), token).status, 200);
  EXPECT_TRUE(has_record(table(token), "r-1"));
  ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
  // Still queued, so still laid over the new tables.
  EXPECT_TRUE(has_record(table(token), "r-1"));
}

// The state folder replaced by a plain file: every write fails until it is put back.
class BrokenFolder {
 public:
  explicit BrokenFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::rename(folder_, kept());
    std::ofstream(folder_) << "pas un dossier";
  }
  BrokenFolder(const BrokenFolder&) = delete;
  BrokenFolder& operator=(const BrokenFolder&) = delete;
  ~BrokenFolder() { repair(); }
  void repair() {
    if (!std::filesystem::exists(kept())) return;
    std::filesystem::remove(folder_);
    std::filesystem::rename(kept(), folder_);
  }

 private:
  [[nodiscard]] std::filesystem::path kept() const { return folder_.string() + ".garde"; }
  std::filesystem::path folder_;
};

TEST_F(Resilience, AChangeThatCannotBeWrittenIsRefusedUndoneAndReported) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(upsert("op-avant", "r-avant"), token).status, 200);
  const Json before_tables = table(token);
  BrokenFolder broken(state_file().parent_path());

  const struct {
    Json body;
  } cases[] = {
      {upsert("op-nouveau", "r-nouveau")},
      {upsert("op-remplace", "r5")},
      {{{"op_uuid", "op-supprime"}, {"type", "delete"}, {"table", "module1"}, {"id", "r5"}}},
      {{{"op_uuid", "op-table"}, {"type", "upsert"}, {"table", "t-neuve"}, {"record", {{"id", "x"}}}}},
  };
  for (const auto& c : cases) {
    const Reply refused = mutate(c.body, token);
    EXPECT_EQ(refused.status, 503) << c.body;
    EXPECT_EQ(refused.raw.substr(0, 33), "HTTP/1.1 503 Service Unavailable\r");
    EXPECT_EQ(refused.json()["erreur"],
              "Enregistrement impossible sur l'appareil maître : la modification n'a pas été "
              "acceptée, elle sera renvoyée.");
  }
  // Nothing of the refused changes remains, and the owner is told.
  EXPECT_EQ(table(token), before_tables);
  EXPECT_FALSE(get("/api/wifi/snapshot", token).json()["tables"].contains("t-neuve"));
  const Json during = status();
  EXPECT_EQ(during["revision"], 2);
  EXPECT_TRUE(during.value("erreur_ecriture", "").starts_with("Écriture impossible du "))
      << during;

  // Once the disk is back the same change is accepted, not taken for a replay.
  broken.repair();
  const Reply accepted = mutate(upsert("op-nouveau", "r-nouveau"), token);
  EXPECT_EQ(accepted.status, 200);
  EXPECT_FALSE(accepted.json().contains("idempotent"));
  EXPECT_FALSE(status().contains("erreur_ecriture"));

  restart();
  const Json pulled = pull()["mutations"];
  ASSERT_EQ(pulled.size(), 2U);
  EXPECT_EQ(pulled[0]["op_uuid"], "op-avant");
  EXPECT_EQ(pulled[1]["op_uuid"], "op-nouveau");
  EXPECT_EQ(pulled[1]["record"]["version_enregistrement"], 1);
}

TEST_F(Resilience, AnUnreadableStateFileIsKeptAsideAndReported) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(upsert("op-1", "r-1"), token).status, 200);
  std::stringstream whole;
  {
    // Closed before the folder is removed: Windows keeps an open file from deletion.
    std::ifstream in(state_file());
    whole << in.rdbuf();
  }
  const std::string good = whole.str();

  // Nothing in these reads as a section (a file cut in half keeps its whole lines: below).
  const std::string damaged[] = {"{pas du json", "[]", ""};
  for (const std::string& content : damaged) {
    std::filesystem::remove_all(data_dir_);
    std::filesystem::create_directories(state_file().parent_path());
    std::ofstream(state_file(), std::ios::trunc) << content;
    restart();

    const Json reported = status();
    const std::string aside = reported["fichier_etat_ecarte"].get<std::string>();
    ASSERT_TRUE(aside.starts_with(state_file().string() + ".illisible-2023-11-14T22-13-20"))
        << aside;
    std::ifstream kept(aside);
    std::stringstream kept_text;
    kept_text << kept.rdbuf();
    EXPECT_EQ(kept_text.str(), content);
    EXPECT_FALSE(std::filesystem::exists(state_file()));
    // The server goes on with a fresh file beside the kept one, at a revision
    // no phone has seen, so that they fetch the data again.
    EXPECT_EQ(reported["revision"], 2);
    const std::string fresh = sign_in("gest", "pin-gest");
    EXPECT_EQ(read_json(state_file())["sessions"][0]["token"], fresh);
    EXPECT_TRUE(std::filesystem::exists(aside));
  }
}

// The file with the line holding `key` replaced by `line`.
std::string with_line(const std::string& file, std::string_view key, const std::string& line) {
  const std::size_t start = file.find("\n\"" + std::string(key) + "\":");
  const std::size_t end = file.find('\n', start + 1);
  return file.substr(0, start + 1) + line + file.substr(end);
}

TEST_F(Resilience, ADamagedSectionOfTheStateFileLosesThatSectionOnly) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(upsert("op-1", "r-1"), token).status, 200);
  ASSERT_TRUE(server_->stop().ok);
  const std::string good = read_text(state_file());
  const struct {
    std::string name;
    std::string content;
    std::vector<std::string> lost;
  } cases[] = {
      {"garbled sessions", with_line(good, "sessions", "\"sessions\":[{\"tok\x01"), {"sessions"}},
      {"revision out of range", with_line(good, "revision", "\"revision\":1e30,"), {"revision"}},
      {"garbled applied identifiers", with_line(good, "applied_op_uuids", "#"),
       {"applied_op_uuids"}},
      {"cut in half", good.substr(0, good.find("\"mutations_en_attente\"") + 30),
       {"mutations_en_attente", "comptes", "invitations"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(data_dir_);
    std::filesystem::create_directories(state_file().parent_path());
    std::ofstream(state_file(), std::ios::binary | std::ios::trunc) << c.content;
    restart();
    const Json reported = status();
    EXPECT_TRUE(reported.contains("fichier_etat_ecarte")) << c.name;
    EXPECT_EQ(reported["sections_etat_ecartees"], Json(c.lost)) << c.name;
    const bool sessions_kept = c.name != "garbled sessions";
    const bool queue_kept = c.name != "cut in half";
    EXPECT_EQ(get("/api/wifi/snapshot", token).status, sessions_kept ? 200 : 401) << c.name;
    EXPECT_EQ(pull()["mutations"].size(), queue_kept ? 1U : 0U) << c.name;
    // Whatever was lost, the accepted change is not applied a second time.
    if (queue_kept) {
      const std::string again = sessions_kept ? token : sign_in("gest", "pin-gest");
      const Reply resent = mutate(upsert("op-1", "r-1"), again);
      EXPECT_EQ(resent.json()["idempotent"], true) << c.name << " " << resent.body;
      EXPECT_EQ(pull()["mutations"].size(), 1U) << c.name;
      // Never behind what the phones have seen.
      EXPECT_GE(get("/api/wifi/info").json()["revision"].get<int>(), 2) << c.name;
    }
  }
}

TEST_F(Resilience, AnUnreadableJournalThatCannotBeMovedAsideIsNeverWrittenOver) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(upsert("op-1", "r-1"), token).status, 200);
  const std::filesystem::path journal = journal_path(state_file());
  std::ofstream(journal, std::ios::app) << "pas du json\n";
  const std::string damaged = read_text(journal);
  // A folder already bearing the name it would be moved to keeps it in place.
  std::string instant = iso_timestamp(clock_.now());
  std::replace(instant.begin(), instant.end(), ':', '-');
  const std::filesystem::path aside = journal.string() + ".illisible-" + instant;
  std::filesystem::create_directories(aside / "occupe");
  restart();

  // What it held up to the damage is back; every write is refused and reported.
  EXPECT_TRUE(has_record(table(token), "r-1"));
  EXPECT_EQ(mutate(upsert("op-2", "r-2"), token).status, 503);
  EXPECT_TRUE(status()
                  .value("erreur_ecriture", "")
                  .starts_with("Journal d'état Wi-Fi illisible conservé tel quel : "))
      << status();
  server_->revoke_session(token);
  EXPECT_EQ(read_text(journal), damaged);
}

TEST_F(Resilience, AJournalIsReplayedOnceWhenSharingStartsAgain) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(mutate(upsert("op-1", "r-1"), token).status, 200);
  // The state file turns unreadable and cannot be moved aside: it is read again at each start.
  std::ofstream(state_file(), std::ios::trunc) << "{pas du json";
  std::string instant = iso_timestamp(clock_.now());
  std::replace(instant.begin(), instant.end(), ':', '-');
  std::filesystem::create_directories(state_file().string() + ".illisible-" + instant + "/occupe");
  restart();
  server_->stop();
  ASSERT_TRUE(server_->start(0, snapshot_.dump()).ok);

  const Json pulled = parse_or_discarded(server_->pull_json(), kMaxJsonDepth + 4)["mutations"];
  ASSERT_TRUE(pulled.is_array()) << pulled;
  EXPECT_EQ(pulled.size(), 1u) << pulled;
}

TEST_F(Resilience, WhatTheServerAcceptsItReadsBack) {
  const std::string token = sign_in("gest", "pin-gest");
  // The request body at the deepest nesting it may have.
  std::string deep = "0";
  for (std::size_t depth = 3; depth <= kMaxJsonDepth; ++depth) deep = "[" + deep + "]";
  const std::string body =
      R"({"op_uuid":"op-profond","type":"upsert","table":"module1","record":{"id":"p","a":)" +
      deep + "}}";
  ASSERT_EQ(testing::post(port_, "/api/wifi/mutate", body, token).status, 200);
  restart();
  const Json pulled = parse_or_discarded(server_->pull_json(), kMaxJsonDepth + 4)["mutations"];
  ASSERT_EQ(pulled.size(), 1U);
  EXPECT_EQ(pulled[0]["record"]["a"], parse_or_discarded(deep));
  EXPECT_FALSE(status().contains("fichier_etat_ecarte"));
}

TEST_F(Resilience, EndedSessionsStayEndedAfterARestart) {
  const std::string oper = sign_in("oper", "pin-oper", "mdp-oper");
  const std::string gest = sign_in("gest", "pin-gest");
  Json without_oper = snapshot_;
  without_oper["comptes"][2]["actif"] = false;
  ASSERT_TRUE(server_->publish_snapshot(without_oper.dump()).ok);
  server_->revoke_session(gest);

  restart();  // with the first snapshot, where the account is still active
  EXPECT_EQ(get("/api/wifi/snapshot", oper).status, 401);
  EXPECT_EQ(get("/api/wifi/snapshot", gest).status, 401);
  EXPECT_EQ(status()["sessions"], Json::array());
}

TEST_F(Resilience, SessionsADayPastTheirLimitAreForgotten) {
  sign_in("gest", "pin-gest");
  clock_.advance(2 * 86'400'000 + 1);
  sign_in("proprio", "pin-proprio");
  const Json sessions = read_json(state_file())["sessions"];
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0]["identifiant"], "proprio");
}

TEST_F(Resilience, VersionsStayWithinWhatAPhoneCarriesExactly) {
  const std::string token = sign_in("gest", "pin-gest");
  constexpr std::string_view kBaseRefused =
      "Version de base invalide : nombre entier de 0 à 2^53 - 2 attendu.";
  constexpr std::string_view kAtTheTop =
      "Version de la fiche trop grande : elle ne peut plus être modifiée depuis un appareil "
      "collaborateur.";
  const struct {
    std::string base_version;  // JSON text
    int status;
    std::string_view erreur;
  } cases[] = {
      {"-1", 400, kBaseRefused},
      {"1.5", 400, kBaseRefused},
      {"9007199254740993", 400, kBaseRefused},
      {"9007199254740992", 400, kBaseRefused},
      // Its change would reach 2^53, past what a phone carries exactly.
      {"9007199254740991", 400, kBaseRefused},
      {"9223372036854775807", 400, kBaseRefused},
      {"18446744073709551615", 400, kBaseRefused},
      {"1e300", 400, kBaseRefused},
      {"\"5\"", 400, kBaseRefused},
      {"true", 400, kBaseRefused},
      {"4", 409, ""},  // r5 is at version 5
      {"0", 409, ""},
      {"5", 200, ""},
      {"6.0", 200, ""},
      {"null", 200, ""},
      {"9007199254740990", 200, ""},  // reaches 2^53 - 1
      // Nothing goes past it, not even without a base version.
      {"null", 400, kAtTheTop},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string body = R"({"op_uuid":"op-)" + std::to_string(++n) +
                             R"(","type":"upsert","table":"module1","record":{"id":"r5"},)"
                             R"("base_version":)" +
                             c.base_version + "}";
    const Reply reply = testing::post(port_, "/api/wifi/mutate", body, token);
    EXPECT_EQ(reply.status, c.status) << c.base_version << " " << reply.body;
    if (!c.erreur.empty()) {
      EXPECT_EQ(reply.json()["erreur"], c.erreur) << c.base_version;
    }
  }
  Json last;
  for (const Json& r : table(token)) {
    if (r["id"] == "r5") last = r;
  }
  EXPECT_EQ(last["version_enregistrement"], 9007199254740991LL);

  // A version published past the limit by the owner counts as the limit.
  acknowledge(pull()["mutations"]);
  Json published = snapshot_;
  published["tables"]["module1"][0]["version_enregistrement"] = 1e30;
  ASSERT_TRUE(server_->publish_snapshot(published.dump()).ok);
  const Reply top = mutate(upsert("op-au-dela", "r5"), token);
  EXPECT_EQ(top.status, 400);
  EXPECT_EQ(top.json()["erreur"], kAtTheTop);
}

TEST_F(Resilience, ParallelChangesEndInOneConsistentState) {
  const std::string tokens[] = {sign_in("gest", "pin-gest"), sign_in("proprio", "pin-proprio"),
                                sign_in("oper", "pin-oper", "mdp-oper")};
  const Json initial_tables = snapshot_["tables"];
  std::atomic<int> accepted{0};
  std::atomic<int> refused{0};
  // Each round the three writers read, then all write to the same record at
  // once: the ones that read the same version as a faster writer must conflict.
  std::barrier round(3);
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 25; ++i) {
        const std::string id = "r-" + std::to_string(i % 3);
        const std::string op = "op-" + std::to_string(w) + "-" + std::to_string(i);
        Json body;
        if (w != 2 && i % 5 == 4) {
          body = {{"op_uuid", op}, {"type", "delete"}, {"table", "module1"}, {"id", id}};
        } else {
          // Based on what this writer last saw, so concurrent writers conflict.
          const Json seen = get("/api/wifi/snapshot", tokens[w]).json()["tables"]["module1"];
          std::int64_t base = 0;
          for (const Json& r : seen) {
            if (r["id"] == id) base = r["version_enregistrement"].get<std::int64_t>();
          }
          body = {{"op_uuid", op},
                  {"type", "upsert"},
                  {"table", "module1"},
                  {"record", {{"id", id}, {"par", w}}},
                  {"base_version", base}};
        }
        round.arrive_and_wait();
        const Reply reply = mutate(body, tokens[w]);
        if (reply.status == 200) ++accepted;
        if (reply.status == 409) ++refused;
        EXPECT_TRUE(reply.status == 200 || reply.status == 409) << reply.body;
      }
    });
  }
  for (std::thread& t : writers) t.join();
  EXPECT_GT(refused.load(), 0) << "no writer ever met a conflict";
  EXPECT_EQ(accepted.load() + refused.load(), 75);

  TeamState loaded;
  loaded.identifiant_paquet = "com.veldor.solvane";
  load_state_file(loaded, data_dir_, clock_.now());
  const Json file = state_file_content(loaded);
  const Json snapshot = get("/api/wifi/snapshot", tokens[0]).json();
  const Json pulled = pull();
  const Json queue = pulled["mutations"];
  EXPECT_EQ(pulled["revision"], 1 + accepted.load());
  EXPECT_EQ(queue.size(), static_cast<std::size_t>(accepted.load()));
  EXPECT_EQ(file["revision"], pulled["revision"]);
  EXPECT_EQ(file["mutations_en_attente"], queue);

  // The queue replayed on the first tables gives exactly the served tables,
  // and each record's versions follow one line: no update was lost.
  Json replayed = initial_tables;
  std::map<std::string, std::int64_t> versions;
  for (const Json& change : queue) {
    replay_change(replayed, change);
    const std::string id = change["type"] == "upsert" ? change["record"]["id"].get<std::string>()
                                                      : change["id"].get<std::string>();
    if (change["type"] == "delete") {
      versions.erase(id);
      continue;
    }
    const std::int64_t version = change["record"]["version_enregistrement"];
    EXPECT_GT(version, versions[id]) << change;
    versions[id] = version;
  }
  EXPECT_EQ(replayed["module1"], snapshot["tables"]["module1"]);
}

// Connections and their bytes are capped; past a cap a connection is closed at
// once and the server goes on.
class Caps : public Resilience {
 protected:
  void SetUp() override {
    testing::TeamServerTest::SetUp();
    limits_.max_connections = 4;
    limits_.max_connections_per_peer = 2;
    limits_.connections_kept_for_new_peers = 1;
    limits_.max_buffered_request_bytes = 64 * 1024;
    limits_.read_deadline = std::chrono::milliseconds(300);
    start(snapshot_);
  }
  // A connection the server holds, waiting for the rest of its head.
  std::unique_ptr<Connection> idle_from(const char* source) {
    auto connection = std::make_unique<Connection>(port_, source);
    EXPECT_TRUE(connection->send("GET /api/wifi/info HTTP/1.1\r\n"));
    return connection;
  }
  [[nodiscard]] int info_from(const char* source) const {
    return testing::send_raw(port_, "GET /api/wifi/info HTTP/1.1\r\n\r\n", source).status;
  }
};

TEST_F(Caps, ConnectionsPerPeerAndInAll) {
  limits_.read_deadline = std::chrono::milliseconds(20'000);
  start(snapshot_);
  // Connections are taken in their order of arrival, so each check below
  // sees the ones opened before it already counted.
  std::vector<std::unique_ptr<Connection>> held;
  held.push_back(idle_from("127.0.0.2"));
  held.push_back(idle_from("127.0.0.2"));
  Connection third(port_, "127.0.0.2");
  EXPECT_TRUE(third.closed_without_answer());
  EXPECT_EQ(info_from("127.0.0.3"), 200);

  held.clear();
  start(snapshot_);
  held.push_back(idle_from("127.0.0.2"));
  held.push_back(idle_from("127.0.0.2"));
  held.push_back(idle_from("127.0.0.4"));
  // The last one is kept for an address holding none.
  Connection second_from_4(port_, "127.0.0.4");
  EXPECT_TRUE(second_from_4.closed_without_answer());
  held.push_back(idle_from("127.0.0.5"));
  // All taken: the one that has waited longest for its request makes room.
  EXPECT_EQ(info_from("127.0.0.6"), 200);
  EXPECT_TRUE(held.front()->closed_without_answer());
  // The others were kept and are answered when they finish.
  for (std::size_t i = 1; i < held.size(); ++i) {
    ASSERT_TRUE(held[i]->send("\r\n"));
    EXPECT_TRUE(held[i]->receive_all().starts_with("HTTP/1.1 200 OK\r\n")) << i;
  }

  held.clear();
  int status = 0;
  for (int tries = 0; tries < 200 && status != 200; ++tries) status = info_from("127.0.0.2");
  EXPECT_EQ(status, 200);
}

TEST_F(Caps, FourPeersTricklingAllTheyMayCannotKeepAFifthOut) {
  limits_ = ServerLimits{};
  limits_.read_deadline = std::chrono::milliseconds(20'000);
  start(snapshot_);
  std::vector<std::unique_ptr<Connection>> held;
  for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
    for (int i = 0; i < 32; ++i) {
      held.push_back(std::make_unique<Connection>(port_, source));
      // A byte of the head, and the rest never comes.
      held.back()->send("G");
    }
  }
  EXPECT_EQ(info_from("127.0.0.6"), 200);
  // However they trickle, what they hold leaves others room.
  for (auto& connection : held) connection->send("E");
  EXPECT_EQ(info_from("127.0.0.7"), 200);
}

TEST_F(Caps, BufferedRequestBytesAreCapped) {
  limits_.read_deadline = std::chrono::milliseconds(20'000);
  start(snapshot_);
  const std::string body = R"({"identifiant":"gest","pin_hash_hex":"faux"})";
  // 60 000 bytes fit the 64 KiB budget, but not with another 12 000 beside them.
  const std::string padding(60'000 - body.size(), ' ');
  // Until the server has read the first request's bytes, the crossing read may
  // be the first one's rather than a probe's (seen under wine, whose loopback
  // is slower): the scenario is then played again with a new first request.
  bool kept_first_dropped_probe = false;
  for (int attempt = 0; attempt < 10 && !kept_first_dropped_probe; ++attempt) {
    Connection first(port_, "127.0.0.2");
    ASSERT_TRUE(first.send("POST /api/wifi/login HTTP/1.1\r\nContent-Length: 60000\r\n\r\n" +
                           body + padding.substr(0, 56'000)));
    // Once the first one's bytes are held, a second large request passes the
    // budget and is dropped without an answer.
    bool dropped = false;
    for (int tries = 0; tries < 200 && !dropped; ++tries) {
      Connection probe(port_, "127.0.0.3");
      probe.send("POST /api/wifi/info HTTP/1.1\r\nContent-Length: 12000\r\n\r\n" +
                 std::string(12'000, ' '));
      dropped = probe.closed_without_answer();
    }
    // The first one was kept and is answered once complete.
    kept_first_dropped_probe = dropped && first.send(padding.substr(56'000)) &&
                               first.receive_all().starts_with("HTTP/1.1 401 Unauthorized\r\n");
  }
  EXPECT_TRUE(kept_first_dropped_probe);
  EXPECT_EQ(info_from("127.0.0.4"), 200);
}

TEST_F(Caps, ARequestMustArriveWithinItsDeadline) {
  // One byte every 50 ms never lets a 5-second read time-out pass, but the
  // whole request has 300 ms.
  Connection slow(port_, "127.0.0.2");
  const std::string request = "GET /api/wifi/info HTTP/1.1\r\nX-Lent: " + std::string(200, 'a');
  bool cut = false;
  for (const char c : request) {
    if (!slow.send(std::string_view(&c, 1))) {
      cut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(cut || slow.closed_without_answer());
  EXPECT_EQ(info_from("127.0.0.2"), 200);
}

// Guessing codes and PINs is slowed down per device and per identifiant.
class Guessing : public Resilience {
 protected:
  [[nodiscard]] Reply join_from(const char* source, std::string_view code) const {
    const std::string body = Json{{"code", code}}.dump();
    return testing::send_raw(port_,
                             "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body,
                             source);
  }
  [[nodiscard]] Reply login_from(const char* source, std::string_view identifiant,
                                 std::string_view pin) const {
    const std::string body = Json{{"identifiant", identifiant}, {"pin_hash_hex", pin}}.dump();
    return testing::send_raw(port_,
                             "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body,
                             source);
  }
};

TEST_F(Guessing, TenFailuresFromOneDeviceMakeItWaitTwiceLongerEachTime) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(join_from("127.0.0.2", "99999" + std::to_string(i)).status, 404);
  const struct {
    std::int64_t advance_ms;
    const char* source;
    std::string_view code;
    int status;
    std::string_view erreur;
  } steps[] = {
      // Even the right code waits, and so do the other guessable routes.
      {0, "127.0.0.2", "111111", 429,
       "Trop de tentatives infructueuses : réessayez dans 1 minute."},
      {0, "127.0.0.3", "111111", 200, ""},  // another device is not concerned
      {59'999, "127.0.0.2", "111111", 429,
       "Trop de tentatives infructueuses : réessayez dans 1 minute."},
      {1, "127.0.0.2", "111111", 200, ""},
      // The next failure within the window doubles the wait.
      {0, "127.0.0.2", "000000", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {0, "127.0.0.2", "111111", 429,
       "Trop de tentatives infructueuses : réessayez dans 2 minutes."},
      {120'000, "127.0.0.2", "000000", 404,
       "Code d'invitation introuvable sur l'appareil maître."},
      {0, "127.0.0.2", "111111", 429,
       "Trop de tentatives infructueuses : réessayez dans 4 minutes."},
      // A quiet quarter of an hour forgets it all.
      {240'000 + 15 * 60'000, "127.0.0.2", "000000", 404,
       "Code d'invitation introuvable sur l'appareil maître."},
      {0, "127.0.0.2", "000001", 404, "Code d'invitation introuvable sur l'appareil maître."},
  };
  for (const auto& s : steps) {
    clock_.advance(s.advance_ms);
    const Reply reply = join_from(s.source, s.code);
    EXPECT_EQ(reply.status, s.status) << s.code << " at " << clock_.now();
    if (!s.erreur.empty()) {
      EXPECT_EQ(reply.json()["erreur"], s.erreur);
    }
  }
  EXPECT_EQ(join_from("127.0.0.2", "000000").status, 404);
  // Salt and sign-in share the device's count.
  for (int i = 0; i < 10; ++i) {
    testing::send_raw(port_, "GET /api/wifi/salt?identifiant=x" + std::to_string(i) +
                                 " HTTP/1.1\r\n\r\n", "127.0.0.4");
  }
  EXPECT_EQ(login_from("127.0.0.4", "gest", "pin-gest").status, 429);
}

TEST_F(Guessing, FiveWrongSignInsOnOneIdentifiantMakeItWait) {
  const char* sources[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"};
  for (const char* source : sources) EXPECT_EQ(login_from(source, "gest", "faux").status, 401);
  const Reply right = login_from("127.0.0.7", "GEST", "pin-gest");
  EXPECT_EQ(right.status, 429);
  EXPECT_EQ(right.json()["erreur"], "Trop de tentatives infructueuses : réessayez dans 1 minute.");
  EXPECT_EQ(login_from("127.0.0.7", "proprio", "pin-proprio").status, 200);

  clock_.advance(60'000);
  EXPECT_EQ(login_from("127.0.0.7", "gest", "pin-gest").status, 200);
  // A success forgets only its own address's failures: with the others'
  // still counted, the next failure makes everyone wait again, twice as long.
  EXPECT_EQ(login_from("127.0.0.8", "gest", "faux").status, 401);
  const Reply again = login_from("127.0.0.9", "gest", "pin-gest");
  EXPECT_EQ(again.status, 429);
  EXPECT_EQ(again.json()["erreur"], "Trop de tentatives infructueuses : réessayez dans 2 minutes.");
}

TEST_F(Guessing, TheOwnersRightAnswersDoNotSpareAGuessingAddress) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(login_from("127.0.0.2", "gest", "faux").status, 401);
    EXPECT_EQ(login_from("127.0.0.3", "gest", "pin-gest").status, 200);
  }
  constexpr std::string_view kFail = "faux";
  constexpr std::string_view kRight = "pin-gest";
  const struct {
    std::int64_t advance_ms;
    const char* source;  // .2 guesses, .3 is the owner of the account
    std::string_view pin;
    int status;
    int minutes;  // of the wait, for a 429
  } steps[] = {
      {0, "127.0.0.2", kFail, 401, 0},
      // Slowed, the owner's successes in between notwithstanding.
      {0, "127.0.0.2", kRight, 429, 1},
      {0, "127.0.0.3", kRight, 429, 1},
      {60'000, "127.0.0.3", kRight, 200, 0},
      {0, "127.0.0.2", kFail, 401, 0},
      {0, "127.0.0.2", kRight, 429, 2},
      {120'000, "127.0.0.3", kRight, 200, 0},
      {0, "127.0.0.2", kFail, 401, 0},
      {0, "127.0.0.2", kRight, 429, 4},
      {240'000, "127.0.0.3", kRight, 200, 0},
      {0, "127.0.0.2", kFail, 401, 0},
      // The guesser's wait goes on doubling; the owner's stops at five minutes.
      {0, "127.0.0.2", kRight, 429, 8},
      {0, "127.0.0.3", kRight, 429, 5},
      {300'000, "127.0.0.3", kRight, 200, 0},
      {0, "127.0.0.2", kRight, 429, 3},
  };
  for (const auto& s : steps) {
    clock_.advance(s.advance_ms);
    const Reply reply = login_from(s.source, "gest", s.pin);
    EXPECT_EQ(reply.status, s.status) << s.source << " " << s.pin << " at " << clock_.now();
    if (s.status == 429) {
      EXPECT_EQ(reply.json()["erreur"],
                too_many_attempts_message(std::int64_t{s.minutes} * 60'000))
          << s.source << " at " << clock_.now();
    }
  }
}

TEST_F(Guessing, AfterStrangersWrongTriesTheOwnerWaitsFiveMinutesAtMost) {
  const int waits_in_minutes[] = {1, 2, 4, 5, 5, 5};
  int round = 0;
  for (const int minutes : waits_in_minutes) {
    ++round;
    // New addresses each time: their own waits play no part.
    for (int s = 1; s <= 5; ++s) {
      const std::string stranger = "127.0." + std::to_string(round) + "." + std::to_string(s);
      const int status = login_from(stranger.c_str(), "gest", "faux").status;
      EXPECT_TRUE(status == 401 || status == 429) << stranger << " " << status;
    }
    const Reply waiting = login_from("127.0.0.250", "gest", "pin-gest");
    EXPECT_EQ(waiting.status, 429) << round;
    EXPECT_EQ(waiting.json()["erreur"], too_many_attempts_message(std::int64_t{minutes} * 60'000))
        << round;
    clock_.advance(std::int64_t{minutes} * 60'000);
    EXPECT_EQ(login_from("127.0.0.250", "gest", "pin-gest").status, 200) << round;
  }
}

TEST_F(Resilience, IdentifiantsMatchInLowerCaseOverAllOfUnicode) {
  Json snapshot = snapshot_;
  const struct {
    std::string_view stored;
    std::string_view typed;
  } cases[] = {
      {"ωmega", "Ωmega"},
      {"ΩMEGA2", "ωmega2"},
      {"\u03bf\u03b4\u03bf\u03c2", "\u039f\u0394\u039f\u03a3"},  // final sigma
      {"дом", "ДОМ"},
      {"ǆemal", "ǄEMAL"},
      {"élodie", "ÉLODIE"},
  };
  int n = 0;
  for (const auto& c : cases) {
    snapshot["comptes"].push_back(
        testing::account("c-u" + std::to_string(++n), c.stored, "operateur", "pin-u", ""));
  }
  start(snapshot);
  for (const auto& c : cases) {
    const Reply reply = post("/api/wifi/login", {{"identifiant", c.typed}, {"pin_hash_hex", "pin-u"}});
    EXPECT_EQ(reply.status, 200) << c.typed;
    EXPECT_EQ(reply.json()["compte"]["identifiant"], c.stored);
  }
}

}  // namespace
}  // namespace solvane::team_server
