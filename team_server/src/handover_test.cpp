// Between the server and the desktop nothing acknowledged is lost or undone:
// changes stay queued until the owner says they are stored, and the owner's
// decisions on accounts and invitations win over what a pull brings back.
#include <gtest/gtest.h>

#include "solvane/accounts/team_lists.hpp"
#include "solvane/team_server/commands.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

using testing::Reply;

Json upsert(std::string_view op_uuid, Json record) {
  return {{"op_uuid", op_uuid}, {"type", "upsert"}, {"table", "module1"}, {"record", record}};
}

std::vector<std::string> op_uuids(const Json& changes) {
  std::vector<std::string> out;
  for (const Json& change : changes) out.push_back(change["op_uuid"].get<std::string>());
  return out;
}

class Handover : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
  }
  CommandResult run(std::string_view name, const Json& args) {
    return run_team_command(*server_, name, args);
  }
  // What the desktop does with a pull: its stored lists merged with what the
  // server reports, by the same rule, then published.
  void store_and_publish(Json& owner, const Json& pulled) {
    if (!pulled["comptes_maj"].is_null()) {
      owner["comptes"] = accounts::merge_team_accounts(owner["comptes"], pulled["comptes_maj"]);
    }
    if (!pulled["invitations_maj"].is_null()) {
      owner["invitations"] =
          accounts::merge_team_invitations(owner["invitations"], pulled["invitations_maj"]);
    }
    const TextOutcome published = server_->publish_snapshot(owner.dump());
    ASSERT_TRUE(published.ok) << published.text;
  }
};

TEST_F(Handover, ARevocationAndAnInvitationMadeWithinOnePullOfAFirstAccessHold) {
  // A phone joins with its invitation and makes its first access.
  ASSERT_EQ(post("/api/wifi/rejoindre", {{"code", "111111"}}).status, 200);
  const Reply first = post("/api/wifi/login", {{"identifiant", "nouveau"},
                                               {"pin_hash_hex", "pin-initial"},
                                               {"mot_de_passe_hash_hex", "mdp-initial"},
                                               {"nouveau_sel_hex", "abcd"},
                                               {"nouveau_pin_hash_hex", "pin-nouveau"},
                                               {"nouveau_mdp_hash_hex", "mdp-nouveau"},
                                               {"code_invite", "111111"}});
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string token = first.json()["token"];
  ASSERT_EQ(get("/api/wifi/snapshot", token).status, 200);

  // Before the desktop's next pull the owner revokes the account and invites someone else.
  Json owner = snapshot_;
  owner["comptes"][5]["actif"] = false;
  owner["invitations"].push_back({{"code", "888888"},
                                  {"collaborateur_id", "c-oper"},
                                  {"identifiant", "oper"},
                                  {"statut", "active"},
                                  {"expire_le_ms", clock_.now() + 900'000}});
  ASSERT_TRUE(server_->publish_snapshot(owner.dump()).ok);

  // The revoked device is refused from its very next request.
  const Reply refused = get("/api/wifi/snapshot", token);
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.json()["erreur"], "Session révoquée par le Propriétaire.");

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Json pulled = pull();
    // The phone's part comes back to the owner, the owner's decisions stay.
    const Json accounts = pulled["comptes_maj"].is_null() ? owner["comptes"] : pulled["comptes_maj"];
    EXPECT_EQ(accounts[5]["actif"], false);
    EXPECT_EQ(accounts[5]["pin_hash_hex"], "pin-nouveau");
    store_and_publish(owner, pulled);
    EXPECT_EQ(owner["comptes"][5]["actif"], false);
    EXPECT_EQ(owner["comptes"][5]["premier_acces"], false);
    EXPECT_EQ(owner["invitations"][0]["statut"], "consommee");
    EXPECT_EQ(owner["invitations"].back()["code"], "888888");

    EXPECT_EQ(get("/api/wifi/snapshot", token).status, 401);
    EXPECT_EQ(post("/api/wifi/login", {{"identifiant", "nouveau"},
                                       {"pin_hash_hex", "pin-nouveau"},
                                       {"mot_de_passe_hash_hex", "mdp-nouveau"}})
                  .status,
              403);
    EXPECT_EQ(post("/api/wifi/rejoindre", {{"code", "888888"}}).status, 200);
  }
  // Published back, nothing is reported any more.
  const Json settled = pull();
  EXPECT_EQ(settled["comptes_maj"], nullptr);
  EXPECT_EQ(settled["invitations_maj"], nullptr);

  // Nor does a restart bring the device back.
  restart();
  EXPECT_EQ(get("/api/wifi/snapshot", token).status, 401);
}

TEST_F(Handover, AFirstAccessIsKeptWhenTheOwnerPublishesOldListsMeanwhile) {
  const Reply first = post("/api/wifi/login", {{"identifiant", "nouveau"},
                                               {"pin_hash_hex", "pin-initial"},
                                               {"mot_de_passe_hash_hex", "mdp-initial"},
                                               {"nouveau_sel_hex", "abcd"},
                                               {"nouveau_pin_hash_hex", "pin-nouveau"},
                                               {"nouveau_mdp_hash_hex", "mdp-nouveau"}});
  ASSERT_EQ(first.status, 200) << first.body;
  // The owner renames the account, unaware of the first access.
  Json owner = snapshot_;
  owner["comptes"][5]["nom_complet"] = "Awa Diallo";
  ASSERT_TRUE(server_->publish_snapshot(owner.dump()).ok);
  EXPECT_EQ(get("/api/wifi/snapshot", first.json()["token"].get<std::string>())
                .json()["compte"]["nom_complet"],
            "Awa Diallo");
  EXPECT_EQ(post("/api/wifi/login", {{"identifiant", "nouveau"},
                                     {"pin_hash_hex", "pin-nouveau"},
                                     {"mot_de_passe_hash_hex", "mdp-nouveau"}})
                .status,
            200);
  const Json changed = pull()["comptes_maj"][5];
  EXPECT_EQ(changed["nom_complet"], "Awa Diallo");
  EXPECT_EQ(changed["sel_hex"], "abcd");
}

TEST_F(Handover, AFirstAccessOutlivesARestartBeforeTheOwnerPulledIt) {
  ASSERT_EQ(post("/api/wifi/login", {{"identifiant", "nouveau"},
                                     {"pin_hash_hex", "pin-initial"},
                                     {"mot_de_passe_hash_hex", "mdp-initial"},
                                     {"nouveau_sel_hex", "abcd"},
                                     {"nouveau_pin_hash_hex", "pin-nouveau"},
                                     {"nouveau_mdp_hash_hex", "mdp-nouveau"},
                                     {"code_invite", "111111"}})
                .status,
            200);
  restart();  // with the owner's lists, still at the first access
  EXPECT_EQ(get("/api/wifi/salt?identifiant=nouveau").json()["sel_hex"], "abcd");
  EXPECT_EQ(post("/api/wifi/login", {{"identifiant", "nouveau"},
                                     {"pin_hash_hex", "pin-nouveau"},
                                     {"mot_de_passe_hash_hex", "mdp-nouveau"}})
                .status,
            200);
  const Json pulled = pull();
  EXPECT_EQ(pulled["comptes_maj"][5]["pin_hash_hex"], "pin-nouveau");
  EXPECT_EQ(pulled["invitations_maj"][0]["statut"], "consommee");
}

TEST_F(Handover, AChangeIsHandedOverUntilAcknowledgedAlsoAfterARestart) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(post("/api/wifi/mutate", upsert("op-neuf", {{"id", "r-neuf"}}), token).status, 200);
  Json over_r5 = upsert("op-r5", {{"id", "r5"}, {"nom", "telephone"}});
  over_r5["base_version"] = 5;
  ASSERT_EQ(post("/api/wifi/mutate", over_r5, token).status, 200);
  ASSERT_EQ(post("/api/wifi/mutate", upsert("op-sans", {{"id", "r-sans-version"}}), token).status,
            200);

  // Each upsert says which version it was made over: 0 for a new record.
  const Json pulled = pull()["mutations"];
  ASSERT_EQ(pulled.size(), 3U);
  EXPECT_EQ(pulled[0]["base_version"], 0);
  EXPECT_EQ(pulled[1]["base_version"], 5);
  EXPECT_EQ(pulled[1]["record"]["version_enregistrement"], 6);
  EXPECT_EQ(pulled[2]["base_version"], 1);

  // A desktop that died before storing them gets them again, also from a new server.
  EXPECT_EQ(pull()["mutations"], pulled);
  restart();
  EXPECT_EQ(pull()["mutations"], pulled);

  const CommandResult acknowledged =
      run("acquitter_mutations_wifi", {{"opUuids", {"op-neuf", "op-r5", "op-inconnue"}}});
  ASSERT_TRUE(acknowledged.ok) << acknowledged.error;
  EXPECT_EQ(*acknowledged.value, R"({"ok":true,"restantes":1})");
  EXPECT_EQ(op_uuids(pull()["mutations"]), std::vector<std::string>{"op-sans"});
  // Sent again by a phone that missed the answer, an acknowledged change is not queued again.
  EXPECT_EQ(post("/api/wifi/mutate", upsert("op-neuf", {{"id", "r-neuf"}}), token)
                .json()["idempotent"],
            true);
  restart();
  EXPECT_EQ(op_uuids(pull()["mutations"]), std::vector<std::string>{"op-sans"});
  // Still visible to the phones until the owner publishes it as stored.
  EXPECT_EQ(get("/api/wifi/snapshot", token).json()["tables"]["module1"][1]["op_uuid"], "op-sans");

  EXPECT_EQ(*run("acquitter_mutations_wifi", {{"opUuids", {"op-sans"}}}).value,
            R"({"ok":true,"restantes":0})");
  restart();
  EXPECT_EQ(pull()["mutations"], Json::array());
}

TEST_F(Handover, AnAcknowledgementWithoutItsListIsRefused) {
  const std::string token = sign_in("gest", "pin-gest");
  ASSERT_EQ(post("/api/wifi/mutate", upsert("op-1", {{"id", "r-1"}}), token).status, 200);
  for (const Json& args : {Json::object(), Json({{"opUuids", "op-1"}}),
                           Json({{"opUuids", Json::array({"op-1", 2})}}), Json("op-1")}) {
    const CommandResult refused = run("acquitter_mutations_wifi", args);
    EXPECT_FALSE(refused.ok) << args;
    EXPECT_EQ(refused.error, "Paramètres d'acquittement invalides (opUuids).");
  }
  EXPECT_EQ(pull()["mutations"].size(), 1U);
}

TEST_F(Handover, SharingDoesNotStartWithoutADataFolder) {
  with_state_file_ = false;
  TeamServer server(options());
  const TextOutcome refused = server.start(0, snapshot_.dump());
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, "Impossible d'ouvrir le port Wi-Fi local : aucun dossier de données.");
  EXPECT_EQ(parse_or_discarded(server.status_json())["actif"], false);
}

}  // namespace
}  // namespace solvane::team_server
