/*
 * Drives the mutate endpoint over HTTP through the shared team server fixture, then checks the
 * stored record, the pulled queue and the published snapshot that each change leaves behind. Each
 * test starts from the fixture's snapshot with "gest" signed in, and the helpers build upsert and
 * delete bodies for table module1 and read records back through the snapshot endpoint. Queued
 * changes stay until acknowledged, refused changes leave nothing behind, and an op_uuid repeated
 * among the latest thousand operations is answered as idempotent rather than applied again.
 */
#include "mutations.hpp"

#include <gtest/gtest.h>

#include "team_fixture.hpp"
#include "timestamps.hpp"

namespace solvane::team_server {
namespace {

using testing::Reply;

// Builds an upsert body for table module1; callers add base_version or force to the returned
// object when a case needs them.
Json upsert(std::string_view op_uuid, Json record) {
  return {{"op_uuid", op_uuid}, {"type", "upsert"}, {"table", "module1"}, {"record", record}};
}

// Builds a delete body naming only the record id, again for table module1.
Json erase(std::string_view op_uuid, std::string_view id) {
  return {{"op_uuid", op_uuid}, {"type", "delete"}, {"table", "module1"}, {"id", id}};
}

// Every test starts the server from snapshot_ and signs in as "gest", whose token the mutation
// helpers use unless another token is given.
class Mutations : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
    manager_ = sign_in("gest", "pin-gest");
  }
  [[nodiscard]] Reply mutate(const Json& body, const std::string& token) const {
    return post("/api/wifi/mutate", body, token);
  }
  [[nodiscard]] Reply mutate(const Json& body) const { return mutate(body, manager_); }
  // Reads through the snapshot endpoint, so the result includes queued changes laid over the
  // published snapshot, as a device sees it.
  [[nodiscard]] Json table(std::string_view name = "module1") const {
    return get("/api/wifi/snapshot", manager_).json()["tables"][std::string(name)];
  }
  // Linear search by id; null stands for an absent record, which is what a delete is checked
  // against.
  [[nodiscard]] Json record(std::string_view id) const {
    for (const Json& r : table()) {
      if (r["id"] == id) return r;
    }
    return nullptr;
  }

  std::string manager_;
};

TEST_F(Mutations, NewRecordIsStoredAtVersionOneAndVisibleBeforeThePull) {
  clock_.advance(1234);
  // The stored record differs from the one sent: est_formation becomes false, the sent version 40
  // is replaced by 1, and op_uuid, cree_le and modifie_le are stamped from the clock.
  const Reply reply = mutate(upsert("op-1", {{"id", "r-new"},
                                             {"nom", "Famille Sow"},
                                             {"est_formation", true},
                                             {"est_exemple", true},
                                             {"version_enregistrement", 40}}));
  ASSERT_EQ(reply.status, 200) << reply.body;
  const std::string now = iso_timestamp(clock_.now());
  EXPECT_EQ(now, "2023-11-14T22:13:21.234Z");
  const Json stored = {{"id", "r-new"},
                       {"nom", "Famille Sow"},
                       {"est_formation", false},
                       {"est_exemple", true},
                       {"version_enregistrement", 1},
                       {"op_uuid", "op-1"},
                       {"cree_le", now},
                       {"modifie_le", now}};
  // The fixture's snapshot is at revision 1 (see SnapshotAnswer), so one accepted change yields 2.
  EXPECT_EQ(reply.json(), Json({{"ok", true}, {"record", stored}, {"revision", 2}}));
  EXPECT_EQ(record("r-new"), stored);

  // The queued entry adds base_version 0 for a record that did not exist, and the acting account's
  // name.
  const Json pulled = pull();
  EXPECT_EQ(pulled["mutations"], Json::array({{{"op_uuid", "op-1"},
                                               {"type", "upsert"},
                                               {"table", "module1"},
                                               {"record", stored},
                                               {"base_version", 0},
                                               {"utilisateur", "gest"}}}));
  EXPECT_EQ(pulled["revision"], 2);
  // Kept until the owner says it is stored.
  EXPECT_EQ(pull()["mutations"], pulled["mutations"]);
  // Acknowledging the pulled list removes exactly those changes from the queue.
  acknowledge(pulled["mutations"]);
  EXPECT_EQ(pull()["mutations"], Json::array());
}

TEST_F(Mutations, VersionsConflictsAndForce) {
  // The cases run in order over the same records, each building on the version the previous one
  // left: r5 is at 5, so base 3 conflicts, forcing stores 6, base 7 over stored 6 is accepted and
  // stores 8, and a missing base_version is applied without a check. In these cases only a base
  // below the stored version conflicts.
  const struct {
    std::string_view record_id;
    Json base_version;
    bool force;
    int status;
    int version;  // stored version on success, `current` version on conflict
  } cases[] = {
      {"r5", 3, false, 409, 5},
      {"r5", 3, true, 200, 6},
      {"r5", 7, false, 200, 8},
      {"r5", 8, false, 200, 9},
      {"r5", nullptr, false, 200, 10},
      {"r5", -2, false, 400, 10},  // not a version: refused, nothing changes
      {"r5", "4", false, 400, 10},
      {"r5", nullptr, false, 200, 11},
      {"r5", nullptr, false, 200, 12},
      {"r-sans-version", 0, false, 409, 1},
      {"r-sans-version", 1, false, 200, 2},
  };
  // Each case gets a fresh op_uuid so none is taken for a repeat.
  int op = 0;
  for (const auto& c : cases) {
    Json body = upsert("op-v" + std::to_string(++op), {{"id", c.record_id}, {"nom", "x"}});
    if (!c.base_version.is_null()) body["base_version"] = c.base_version;
    if (c.force) body["force"] = true;
    const Reply reply = mutate(body);
    ASSERT_EQ(reply.status, c.status) << body;
    const Json answer = reply.json();
    if (c.status == 409) {
      EXPECT_EQ(answer["ok"], false);
      EXPECT_EQ(answer["conflit"], true);
      EXPECT_EQ(answer["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
      // On conflict the stored record comes back unchanged; the check reads a missing version as
      // 1.
      EXPECT_EQ(answer["current"], record(c.record_id));
      EXPECT_EQ(answer["current"].value("version_enregistrement", 1), c.version);
    } else if (c.status == 400) {
      EXPECT_EQ(answer["erreur"], "Version de base invalide : nombre entier de 0 à 2^53 - 2 attendu.");
      // A refused base_version leaves the version where the previous case put it.
      EXPECT_EQ(record(c.record_id)["version_enregistrement"], c.version);
    } else {
      EXPECT_EQ(answer["record"]["version_enregistrement"], c.version) << body;
    }
  }
  // The creation time of an existing record is kept.
  EXPECT_EQ(record("r5")["cree_le"], "2023-01-02T03:04:05.006Z");
  // Each queued change names the write it was made over, for the desktop to tell its own edits.
  const Json queued = pull()["mutations"];
  // queued[0] is op-v2, forced over stored version 5; queued[1] is op-v3, whose sent base 7 is
  // recorded as the stored 6, together with op-v2, which wrote that version.
  ASSERT_GE(queued.size(), 2U);
  EXPECT_EQ(queued[0]["base_version"], 5);
  EXPECT_EQ(queued[1]["base_version"], 6);
  EXPECT_EQ(queued[1]["base_op_uuid"], "op-v2");
  // Refused mutations are not remembered: the same op_uuid may come again.
  Json retried = upsert("op-v1", {{"id", "r5"}});
  retried["force"] = true;
  // op-v1 was refused with 409, so its op_uuid is free again: forced, it is applied over 12 and
  // stores 13.
  EXPECT_EQ(mutate(retried).json()["record"]["version_enregistrement"], 13);
}

TEST_F(Mutations, SameOperationTwiceIsAppliedOnce) {
  const Json body = upsert("op-twice", {{"id", "r-twice"}});
  ASSERT_EQ(mutate(body).status, 200);
  const Reply again = mutate(body);
  EXPECT_EQ(again.status, 200);
  // The repeat is answered with the unchanged revision 2 and no record, and queues nothing more.
  EXPECT_EQ(again.body, R"({"ok":true,"idempotent":true,"revision":2})");
  EXPECT_EQ(pull()["mutations"].size(), 1U);
  // Also for a delete, and whatever the second body says.
  ASSERT_EQ(mutate(erase("op-del", "r-twice")).status, 200);
  // op-del is already remembered, so even an upsert body under that op_uuid is answered as
  // idempotent.
  EXPECT_EQ(mutate(upsert("op-del", {{"id", "r-autre"}})).json()["idempotent"], true);
}

TEST_F(Mutations, RoleAndParameterRefusals) {
  const std::string reader = sign_in("lect", "pin-lect");
  const std::string no_role = sign_in("sansrole", "pin-sans-role");
  const std::string operator_ = sign_in("oper", "pin-oper", "mdp-oper");
  const std::string lecteur = "Rôle Lecteur : accès strictement en lecture seule.";
  const std::string incomplete = "Paramètres de mutation incomplets (table/op_uuid).";
  // Role checks come before parsing: a reader is refused with 403 even for a body that is not
  // JSON, while an operator sending that body gets 400. An account without a role is refused like
  // a reader, and an operator may not delete.
  const struct {
    std::string token;
    std::string body;
    int status;
    std::string erreur;
  } cases[] = {
      {reader, upsert("op-r", {{"id", "x"}}).dump(), 403, lecteur},
      {reader, "{pas du json", 403, lecteur},
      {no_role, upsert("op-n", {{"id", "x"}}).dump(), 403, lecteur},
      {operator_, erase("op-o", "r5").dump(), 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {operator_, "{pas du json", 400, incomplete},
      {manager_, R"({"op_uuid":"op-1","type":"upsert"})", 400, incomplete},
      {manager_, R"({"table":"module1","type":"upsert"})", 400, incomplete},
      {manager_, R"({"op_uuid":"op-1","table":"module1","type":"patch"})", 400,
       "Type de mutation inconnu."},
      {manager_, R"({"op_uuid":"op-1","table":"module1","type":"upsert","record":[1]})", 400,
       "Enregistrement manquant."},
      {manager_, R"({"op_uuid":"op-1","table":"module1","type":"upsert","record":{"id":""}})", 400,
       "Identifiant d'enregistrement manquant."},
      {manager_, R"({"op_uuid":"op-1","table":"module1","type":"upsert","record":{"n":1}})", 400,
       "Identifiant d'enregistrement manquant."},
      {manager_, R"({"op_uuid":"op-1","table":"module1","type":"delete"})", 400,
       "Identifiant à supprimer manquant."},
  };
  for (const auto& c : cases) {
    // Posted raw so malformed JSON reaches the server as written.
    const Reply reply = testing::post(port_, "/api/wifi/mutate", c.body, c.token);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.json()["erreur"], c.erreur) << c.body;
  }
  // None of the refused requests queued a change.
  EXPECT_EQ(pull()["mutations"], Json::array());
  // An operator creates and modifies.
  EXPECT_EQ(mutate(upsert("op-oper", {{"id", "r-oper"}}), operator_).status, 200);
  EXPECT_EQ(pull()["mutations"][0]["utilisateur"], "oper");
}

TEST_F(Mutations, DeleteLeavesAMarkerAndUpsertRemovesIt) {
  clock_.advance(5);
  ASSERT_EQ(mutate(erase("op-d1", "r5")).status, 200);
  // Deleting an id that is not stored still succeeds and leaves a marker; deleting r5 a second
  // time keeps a single marker for it.
  ASSERT_EQ(mutate(erase("op-d2", "inconnu")).status, 200);
  ASSERT_EQ(mutate(erase("op-d3", "r5")).status, 200);  // one marker per table and id
  Json snapshot = get("/api/wifi/snapshot", manager_).json();
  EXPECT_EQ(record("r5"), nullptr);
  const std::string at = iso_timestamp(clock_.now());
  // Each marker carries the deletion time and the acting account.
  EXPECT_EQ(
      snapshot["tombstones"],
      Json::array(
          {{{"table", "module1"}, {"id", "inconnu"}, {"deleted_at", at}, {"deleted_by", "gest"}},
           {{"table", "module1"}, {"id", "r5"}, {"deleted_at", at}, {"deleted_by", "gest"}}}));

  // Upserting r5 again drops its marker and stores it afresh at version 1, as for a new record.
  ASSERT_EQ(mutate(upsert("op-u", {{"id", "r5"}})).status, 200);
  snapshot = get("/api/wifi/snapshot", manager_).json();
  EXPECT_EQ(snapshot["tombstones"].size(), 1U);
  EXPECT_EQ(snapshot["tombstones"][0]["id"], "inconnu");
  EXPECT_EQ(record("r5")["version_enregistrement"], 1);

  const Json pulled = pull()["mutations"];
  // All four deletes and upserts are queued, the repeated delete of r5 included; a delete's entry
  // carries the id and user but no base_version.
  ASSERT_EQ(pulled.size(), 4U);
  EXPECT_EQ(pulled[0], Json({{"op_uuid", "op-d1"},
                             {"type", "delete"},
                             {"table", "module1"},
                             {"id", "r5"},
                             {"utilisateur", "gest"}}));
}

TEST_F(Mutations, UnknownTableIsCreated) {
  ASSERT_EQ(post("/api/wifi/mutate",
                 {{"op_uuid", "op-t"},
                  {"type", "upsert"},
                  {"table", "module9"},
                  {"record", {{"id", "a"}}}},
                 manager_)
                .status,
            200);
  // A table missing from the snapshot is created by the first upsert into it.
  EXPECT_EQ(table("module9").size(), 1U);
}

TEST_F(Mutations, QueuedChangesSurviveAPublishedSnapshot) {
  ASSERT_EQ(mutate(upsert("op-q1", {{"id", "r5"}, {"nom", "modifié"}})).status, 200);
  ASSERT_EQ(post("/api/wifi/mutate",
                 {{"op_uuid", "op-q2"},
                  {"type", "upsert"},
                  {"table", "module2"},
                  {"record", {{"id", "b"}}}},
                 manager_)
                .status,
            200);
  ASSERT_EQ(mutate(erase("op-q3", "r-sans-version")).status, 200);
  // Republishing the same snapshot keeps the queued changes laid over it: r5 keeps its new name,
  // module2 keeps b, and the deletion of r-sans-version still holds, leaving one record in
  // module1.
  ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
  const Json tables = get("/api/wifi/snapshot", manager_).json()["tables"];
  EXPECT_EQ(tables["module1"].size(), 1U);
  EXPECT_EQ(tables["module1"][0]["nom"], "modifié");
  EXPECT_EQ(tables["module2"][0]["id"], "b");
  const Json pulled = pull()["mutations"];
  EXPECT_EQ(pulled.size(), 3U);
  // Pulled but not acknowledged: still laid over the next snapshot.
  ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
  EXPECT_EQ(get("/api/wifi/snapshot", manager_).json()["tables"]["module2"][0]["id"], "b");

  // Once acknowledged, the next snapshot is the principal's alone.
  acknowledge(pulled);
  ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
  // Once acknowledged nothing is laid over, so the tables equal those published.
  EXPECT_EQ(get("/api/wifi/snapshot", manager_).json()["tables"], snapshot_["tables"]);
}

TEST_F(Mutations, OnlyTheLatestThousandOperationsAreRemembered) {
  // 1001 operations, op-0 to op-1000, spread over seven records; with kRememberedOperations at
  // 1000, only op-0 falls out.
  for (int i = 0; i <= 1000; ++i) {
    ASSERT_EQ(
        mutate(upsert("op-" + std::to_string(i), {{"id", "r-" + std::to_string(i % 7)}})).status,
        200);
  }
  EXPECT_EQ(mutate(upsert("op-1", {{"id", "r-1"}})).json()["idempotent"], true);
  // op-0 is forgotten, so it is applied as a new change and answered without idempotent.
  const Reply first = mutate(upsert("op-0", {{"id", "r-0"}}));
  EXPECT_EQ(first.json().contains("idempotent"), false);
  EXPECT_EQ(first.status, 200);
}

TEST_F(Mutations, DeeplyNestedBodiesAreRefusedAsTooLarge) {
  // 100000 nested arrays inside the record; the server answers 400 with the too-large message
  // instead of accepting them.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Reply refused = testing::post(
      port_, "/api/wifi/mutate",
      R"({"op_uuid":"op-deep","type":"upsert","table":"module1","record":{"id":"x","a":)" + deep +
          "}}",
      manager_);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json()["erreur"],
            "Modification trop volumineuse pour l'appareil maître : elle n'a pas été acceptée.");
  // Brackets inside texts are only text.
  const Reply accepted =
      mutate(upsert("op-text", {{"id", "x"}, {"note", std::string(1000, '[') + "\\\"{"}}));
  EXPECT_EQ(accepted.status, 200) << accepted.body;
}

TEST_F(Mutations, SnapshotAnswer) {
  const Json answer = get("/api/wifi/snapshot", manager_).json();
  // The answer carries comptes[1] of the snapshot with its salt and both hashes emptied;
  // tombstones start empty and revision at 1.
  Json view = snapshot_["comptes"][1];
  view["sel_hex"] = view["pin_hash_hex"] = view["mot_de_passe_hash_hex"] = "";
  EXPECT_EQ(answer, Json({{"ok", true},
                          {"revision", 1},
                          {"structure", snapshot_["structure"]},
                          {"compte", view},
                          {"tables", snapshot_["tables"]},
                          {"tombstones", Json::array()}}));
}

// Milliseconds since the epoch become UTC text with three fraction digits; a negative value falls
// in the second before the epoch.
TEST(Timestamps, MillisecondsAsUtcText) {
  EXPECT_EQ(iso_timestamp(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_timestamp(951'782'400'007), "2000-02-29T00:00:00.007Z");
  EXPECT_EQ(iso_timestamp(-1), "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace solvane::team_server
