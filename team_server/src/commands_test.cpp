/*
 * Drives run_team_command against a real TeamServer built from the TeamServerTest fixture. The
 * tests cover name recognition, status before any start, port 0 resolving to the configured
 * default, a full start, publish, revoke, pull and stop sequence, refused snapshots and refused
 * ports. Status and pull texts are compared as exact strings, so they also pin the key order and
 * formatting of the JSON.
 */
#include "solvane/team_server/commands.hpp"

#include <gtest/gtest.h>

#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

class Commands : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    // The base SetUp runs first and server_ is then built from its options(), so each test begins
    // with a server that has not started.
    server_ = std::make_unique<TeamServer>(options());
  }
  // The default arguments are an empty object, so every argument lookup finds nothing rather than
  // taking the non-object path.
  CommandResult run(std::string_view name, const Json& args = Json::object()) {
    return run_team_command(*server_, name, args);
  }
};

TEST_F(Commands, TheTeamCommandNames) {
  for (const std::string_view name :
       {"demarrer_serveur_wifi", "arreter_serveur_wifi", "etat_serveur_wifi", "maj_snapshot_wifi",
        "tirer_mutations_wifi", "acquitter_mutations_wifi", "revoquer_session_wifi"}) {
    EXPECT_TRUE(is_team_command(name)) << name;
  }
  EXPECT_FALSE(is_team_command("enregistrer_fichier_local"));
  // An unknown name reaches the dispatcher's final error branch.
  EXPECT_FALSE(run("autre").ok);
}

TEST_F(Commands, StatusBeforeAnyStart) {
  const CommandResult status = run("etat_serveur_wifi");
  ASSERT_TRUE(status.ok);
  // Before any start the revision is 0 and url_base is empty, while the port already shows the
  // 47820 default from TeamServerOptions.
  EXPECT_EQ(*status.value,
            R"({"actif":false,"ip":"127.0.0.1","port":47820,"url_base":"","sessions":[],)"
            R"("revision":0})");
}

TEST_F(Commands, PortZeroIsTheConfiguredSharingPort) {
  EXPECT_EQ(TeamServerOptions{}.default_port, 47820);
  TeamServerOptions chosen = options();
  // A free port replaces 47820 as the default, and the start with port 0 must then report this
  // chosen port.
  chosen.default_port = testing::free_port();
  server_ = std::make_unique<TeamServer>(chosen);
  const CommandResult started =
      run("demarrer_serveur_wifi", {{"port", 0}, {"snapshotJson", snapshot_.dump()}});
  ASSERT_TRUE(started.ok) << started.error;
  EXPECT_EQ(parse_or_discarded(*started.value)["port"], chosen.default_port);
  // Stop gives no value on success.
  EXPECT_FALSE(run("arreter_serveur_wifi").value.has_value());
}

TEST_F(Commands, StartPublishPullRevokeStop) {
  const std::uint16_t port = testing::free_port();
  const CommandResult started =
      run("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot_.dump()}});
  ASSERT_TRUE(started.ok) << started.error;
  const Json status = parse_or_discarded(*started.value);
  EXPECT_EQ(status["actif"], true);
  // Starting with a valid snapshot publishes it as revision 1, so the publish below yields 2.
  EXPECT_EQ(status["revision"], 1);
  // The port actually opened is kept in the fixture's port_ before sign_in is called.
  port_ = status["port"];

  const CommandResult published = run("maj_snapshot_wifi", {{"snapshotJson", snapshot_.dump()}});
  ASSERT_TRUE(published.ok);
  EXPECT_EQ(*published.value, R"({"ok":true,"revision":2})");

  const std::string token = sign_in("gest", "pin-gest");
  EXPECT_FALSE(run("revoquer_session_wifi", {{"token", token}}).value.has_value());
  const CommandResult pulled = run("tirer_mutations_wifi");
  ASSERT_TRUE(pulled.ok);
  // No change was sent, so mutations is empty. sessions is empty because the only session was
  // revoked, and the revision is still the 2 from publish.
  EXPECT_EQ(*pulled.value,
            R"({"mutations":[],"comptes_maj":null,"invitations_maj":null,"sessions":[],)"
            R"("revision":2})");

  const CommandResult stopped = run("arreter_serveur_wifi");
  EXPECT_TRUE(stopped.ok);
  EXPECT_FALSE(stopped.value.has_value());
  EXPECT_EQ(parse_or_discarded(*run("etat_serveur_wifi").value)["actif"], false);
}

TEST_F(Commands, InvalidSnapshots) {
  const CommandResult refused = run("maj_snapshot_wifi", {{"snapshotJson", "{\"a\":"}});
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.error.starts_with("Snapshot JSON invalide : ")) << refused.error;
  // nlohmann exception texts begin with "[json", so this checks that the parser's raw message is
  // not passed on as the detail.
  EXPECT_FALSE(refused.error.starts_with("Snapshot JSON invalide : [json")) << refused.error;
  // With no arguments at all, snapshotJson is missing.
  EXPECT_FALSE(run("maj_snapshot_wifi").ok);
  // 300 nested brackets exceed the 256-level limit that the error message names.
  const std::string deep = R"({"tables":)" + std::string(300, '[') + std::string(300, ']') + "}";
  EXPECT_EQ(run("maj_snapshot_wifi", {{"snapshotJson", deep}}).error,
            "Snapshot JSON invalide : plus de 256 niveaux d'imbrication");
  // None of the refused publishes moved the revision off 0.
  EXPECT_EQ(parse_or_discarded(*run("etat_serveur_wifi").value)["revision"], 0);

  // An invalid snapshot does not prevent the start.
  const CommandResult started = run(
      "demarrer_serveur_wifi", {{"port", testing::free_port()}, {"snapshotJson", "pas du json"}});
  ASSERT_TRUE(started.ok) << started.error;
  // The unparsable snapshot is skipped, so the server runs with revision 0.
  EXPECT_EQ(parse_or_discarded(*started.value)["revision"], 0);
}

TEST_F(Commands, PortOutsideTheRange) {
  // -1 and 65536 lie just outside the range, "47820" is a string and 1.5 is not an integer. All
  // four must fail with the same prefix.
  for (const Json& port : {Json(-1), Json(65536), Json("47820"), Json(1.5)}) {
    const CommandResult result = run("demarrer_serveur_wifi", {{"port", port}});
    EXPECT_FALSE(result.ok) << port;
    EXPECT_TRUE(result.error.starts_with("Impossible d'ouvrir le port Wi-Fi local : ")) << port;
  }
}

}  // namespace
}  // namespace solvane::team_server
