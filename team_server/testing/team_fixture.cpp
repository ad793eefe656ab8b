/*
 * Builds the data and helpers that the team-server tests share. team_snapshot produces a snapshot
 * with accounts in each role plus edge cases, and invitations in each state. TeamServerTest starts
 * a server on that snapshot with a test clock, predictable random bytes, in-memory assets and a
 * data folder for each test. Tests then reach the server over HTTP through get, post and sign_in,
 * and inspect its queued changes with pull and acknowledge.
 */
#include "team_fixture.hpp"

#include "child_process.hpp"

namespace solvane::team_server::testing {

// Each call fills the buffer with successive byte values from a counter shared by every copy of
// the returned function, wrapping from 255 to 0: two 3-byte requests give 0,1,2 and then 3,4,5.
RandomSource counting_random() {
  auto next = std::make_shared<std::uint8_t>(0);
  return [next](std::span<std::uint8_t> out) {
    for (std::uint8_t& b : out) b = (*next)++;
  };
}

Json account(std::string_view id, std::string_view identifiant, std::string_view role,
             std::string_view pin_hash, std::string_view password_hash) {
  Json a = Json::object();
  a["id"] = id;
  a["identifiant"] = identifiant;
  a["nom_complet"] = "Nom de " + std::string(identifiant);
  // An empty role leaves the field out, which gives an account with no role at all.
  if (!role.empty()) a["role"] = role;
  a["sel_hex"] = "5e15e1";
  a["pin_hash_hex"] = pin_hash;
  a["mot_de_passe_hash_hex"] = password_hash;
  a["actif"] = true;
  return a;
}

namespace {

Json invitation(std::string_view code, std::string_view statut, std::string_view account_id,
                std::string_view identifiant, std::int64_t expire_le_ms) {
  Json i = Json::object();
  i["code"] = code;
  i["collaborateur_id"] = account_id;
  i["identifiant"] = identifiant;
  i["statut"] = statut;
  i["expire_le_ms"] = expire_le_ms;
  return i;
}

}  // namespace

Json team_snapshot(std::int64_t now_ms) {
  Json snapshot = Json::object();
  snapshot["app_nom"] = "VELDOR Solvane Pro";
  snapshot["app_version"] = "2.1.0";
  snapshot["identifiant_paquet"] = "com.veldor.solvane";
  snapshot["structure"] = {{"nomOrganisme", "Association du quartier Bel-Air"}};

  Json comptes = Json::array();
  comptes.push_back(account("c-proprio", "proprio", "proprietaire", "pin-proprio", ""));
  comptes.push_back(account("c-gest", "gest", "gestionnaire", "pin-gest", ""));
  comptes.push_back(account("c-oper", "oper", "operateur", "pin-oper", "mdp-oper"));
  comptes.push_back(account("c-lect", "lect", "lecteur", "pin-lect", ""));
  comptes.push_back(account("c-sans-role", "sansrole", "", "pin-sans-role", ""));
  Json first = account("c-nouveau", "nouveau", "operateur", "pin-initial", "mdp-initial");
  first["premier_acces"] = true;
  comptes.push_back(first);
  Json former = account("c-ancien", "ancien", "operateur", "pin-ancien", "");
  former["actif"] = false;
  comptes.push_back(former);
  snapshot["comptes"] = comptes;

  // Valid invitations expire 15 minutes after now_ms (900000 ms later); the fourth one expired a
  // millisecond before now_ms.
  const std::int64_t later = now_ms + std::int64_t{15} * 60'000;
  Json invitations = Json::array();
  // The cases in order: usable, already used, cancelled, expired, for an unknown account, and for
  // an inactive account.
  invitations.push_back(invitation("111111", "active", "c-nouveau", "nouveau", later));
  invitations.push_back(invitation("222222", "consommee", "c-nouveau", "nouveau", later));
  invitations.push_back(invitation("333333", "annulee", "c-nouveau", "nouveau", later));
  invitations.push_back(invitation("444444", "active", "c-nouveau", "nouveau", now_ms - 1));
  invitations.push_back(invitation("555555", "active", "c-disparu", "disparu", later));
  invitations.push_back(invitation("666666", "active", "c-ancien", "ancien", later));
  // Found through the identifiant when the id names nobody.
  invitations.push_back(invitation("777777", "active", "c-autre", "OPER", later));
  snapshot["invitations"] = invitations;

  Json r5 = {{"id", "r5"},
             {"nom", "Famille Diallo"},
             {"version_enregistrement", 5},
             {"cree_le", "2023-01-02T03:04:05.006Z"}};
  // A record without version_enregistrement, beside one at version 5.
  Json unversioned = {{"id", "r-sans-version"}, {"nom", "Famille Ba"}};
  snapshot["tables"] = {{"module1", Json::array({r5, unversioned})}};
  snapshot["tombstones"] = Json::array();
  return snapshot;
}

void TeamServerTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The test name in the folder keeps tests apart, and remove_all clears anything left in that
  // folder beforehand.
  data_dir_ = std::filesystem::temp_directory_path() /
              (solvane::test_support::unique_name("solvane-team-") + "-" + info->name());
  std::filesystem::remove_all(data_dir_);
  snapshot_ = team_snapshot(clock_.now());
}

void TeamServerTest::TearDown() {
  // The server goes first, so its folder is removed only after it has been destroyed.
  server_.reset();
  std::filesystem::remove_all(data_dir_);
}

TeamServerOptions TeamServerTest::options() const {
  TeamServerOptions options;
  options.assets = std::make_shared<MapAssetSource>(MapAssetSource::Files{
      {"index.html", "<html><head><title>Solvane</title></head><body></body></html>"},
      {"assets/app.js", "console.log(1);"}});
  options.now_ms = clock_.clock();
  options.random = counting_random();
  // with_state_file_ decides whether the server gets the data folder that state_file() points
  // into.
  options.app_data_dir =
      with_state_file_ ? std::optional<std::filesystem::path>(data_dir_) : std::nullopt;
  options.address_probes = {};
  options.limits = limits_;
  return options;
}

void TeamServerTest::start(const Json& snapshot) {
  snapshot_ = snapshot;
  // The old server is destroyed before the new one is built, so the two never run at once.
  server_.reset();
  server_ = std::make_unique<TeamServer>(options());
  // Each start takes a fresh free port, and the port actually used is read from the JSON that
  // start returns.
  const TextOutcome started = server_->start(free_port(), snapshot.dump());
  ASSERT_TRUE(started.ok) << started.text;
  port_ = parse_or_discarded(started.text)["port"].get<std::uint16_t>();
}

void TeamServerTest::restart() { start(snapshot_); }

std::filesystem::path TeamServerTest::state_file() const {
  return data_dir_ / "VELDOR" / "com.veldor.solvane" / "wifi_state.json";
}

Reply TeamServerTest::get(std::string_view target, const std::optional<std::string>& token) const {
  return testing::get(port_, target, token);
}

Reply TeamServerTest::post(std::string_view target, const Json& body,
                           const std::optional<std::string>& token) const {
  return testing::post(port_, target, body.dump(), token);
}

std::string TeamServerTest::sign_in(std::string_view identifiant, std::string_view pin_hash,
                                    std::string_view password_hash) {
  const Reply reply = post("/api/wifi/login", {{"identifiant", identifiant},
                                               {"pin_hash_hex", pin_hash},
                                               {"mot_de_passe_hash_hex", password_hash}});
  EXPECT_EQ(reply.status, 200) << reply.body;
  // A failed login is recorded by EXPECT_EQ but the test goes on, with an empty token when none
  // came back.
  return reply.json().value("token", "");
}

Json TeamServerTest::pull() const { return parse_or_discarded(server_->pull_json()); }

void TeamServerTest::acknowledge(const Json& mutations) const {
  std::vector<std::string> op_uuids;
  // Each entry of mutations must carry an op_uuid string; only those ids are passed to the server.
  for (const Json& change : mutations) op_uuids.push_back(change["op_uuid"].get<std::string>());
  const TextOutcome acknowledged = server_->acknowledge_changes(op_uuids);
  EXPECT_TRUE(acknowledged.ok) << acknowledged.text;
}

}  // namespace solvane::team_server::testing
