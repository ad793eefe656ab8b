/*
 * Exercises the team server's session endpoints over HTTP against a fixture server started from a
 * published snapshot: salt lookup, invitation join, sign-in and first access, the session check on
 * data reads, idle and lifetime expiry, sign-out, revocation and the per-account session cap. Each
 * test drives the server with requests and the fixture clock. It then reads the server's status
 * for the sessions it keeps and the owner's pull for the accounts and invitations a phone changed.
 * Some expectations index the fixture snapshot's account list by position.
 */
#include "sessions.hpp"

#include <gtest/gtest.h>

#include "hash_compare.hpp"
#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

using testing::Reply;

// Fixture that starts the server from the fixture snapshot before each test, with helpers for the
// status, an authenticated snapshot read, a first-access sign-in and a lookup in the pulled
// invitations.
class Sessions : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    // Starting counts as the first publication: sign-in answers report revision 1, and one more
    // publication gives 2.
    start(snapshot_);
  }
  // Only active sessions appear under "sessions": ended or expired ones are absent even while
  // their token still gets a specific refusal.
  [[nodiscard]] Json status() const { return parse_or_discarded(server_->status_json()); }
  [[nodiscard]] Reply snapshot(const std::optional<std::string>& token) const {
    return get("/api/wifi/snapshot", token);
  }
  // Signs in the first-access account with its initial PIN and password hashes; members of `extra`
  // are laid over the body, so a test can add the new credentials or replace a field.
  [[nodiscard]] Reply first_access(const Json& extra) const {
    Json body = {{"identifiant", "nouveau"},
                 {"pin_hash_hex", "pin-initial"},
                 {"mot_de_passe_hash_hex", "mdp-initial"}};
    body.update(extra);
    return post("/api/wifi/login", body);
  }
  // Null when no pulled invitation has this code; tests must fill pull_invitations_ from a pull
  // first.
  [[nodiscard]] Json invitation(std::string_view code) const {
    for (const Json& i : pull_invitations_) {
      if (i["code"] == code) return i;
    }
    return nullptr;
  }
  Json pull_invitations_;
};

// A non-string nomOrganisme counts as missing, so the default name is answered; the publication
// raises the revision from 1 to 2.
TEST_F(Sessions, InfoFallsBackToADefaultOrganisationName) {
  Json bare = snapshot_;
  bare["structure"] = {{"nomOrganisme", 12}};
  ASSERT_TRUE(server_->publish_snapshot(bare.dump()).ok);
  const Json info = get("/api/wifi/info").json();
  EXPECT_EQ(info["structure_nom"], "Mon Entreprise");
  EXPECT_EQ(info["revision"], 2);
}

// The query value is decoded and trimmed, and it matches whatever its case, so "%20GEST+" finds
// gest. Other parameters may come first. A missing identifiant is answered like an unknown one,
// and a revoked account gets 403 instead.
TEST_F(Sessions, SaltOfAnAccount) {
  const struct {
    std::string_view target;
    int status;
    Json answer;
  } cases[] = {
      {"/api/wifi/salt?identifiant=%20GEST+",
       200,
       {{"ok", true}, {"sel_hex", "5e15e1"}, {"a_mot_de_passe", false}, {"premier_acces", false}}},
      {"/api/wifi/salt?identifiant=oper",
       200,
       {{"ok", true}, {"sel_hex", "5e15e1"}, {"a_mot_de_passe", true}, {"premier_acces", false}}},
      {"/api/wifi/salt?x=1&identifiant=nouveau",
       200,
       {{"ok", true}, {"sel_hex", "5e15e1"}, {"a_mot_de_passe", true}, {"premier_acces", true}}},
      {"/api/wifi/salt?identifiant=ancien",
       403,
       {{"ok", false}, {"erreur", "Ce compte a été révoqué par le Propriétaire."}}},
      {"/api/wifi/salt?identifiant=inconnu",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
      {"/api/wifi/salt",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
  };
  for (const auto& c : cases) {
    const Reply reply = get(c.target);
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_EQ(reply.json(), c.answer) << c.target;
  }
}

// A body that is not JSON and a numeric code are both answered as an unknown code; the other cases
// each reach one later refusal.
TEST_F(Sessions, JoinRefusalsInTheirOrder) {
  const struct {
    std::string body;
    int status;
    std::string_view erreur;
  } cases[] = {
      {R"({"code":"999999"})", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {"pas du json", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {R"({"code":222222})", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {R"({"code":"222222"})", 400, "Cette invitation a déjà été utilisée."},
      {R"({"code":"333333"})", 400, "Cette invitation a été annulée."},
      {R"({"code":"444444"})", 400,
       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
      {R"({"code":"555555"})", 404, "Compte collaborateur associé introuvable."},
      {R"({"code":"666666"})", 403, "Ce compte collaborateur a été révoqué."},
  };
  for (const auto& c : cases) {
    // The raw helper sends the body as given, so invalid JSON can be posted.
    const Reply reply = testing::post(port_, "/api/wifi/rejoindre", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.json()["erreur"], c.erreur) << c.body;
  }
  // The expired invitation travels back to the owner with its new state.
  pull_invitations_ = pull()["invitations_maj"];
  EXPECT_EQ(invitation("444444")["statut"], "expiree");
  // Told again at every pull until the owner publishes it back.
  EXPECT_EQ(pull()["invitations_maj"], pull_invitations_);
  // Publishing the pulled invitations as the owner's list acknowledges them, after which the pull
  // carries no invitations_maj at all.
  Json published = snapshot_;
  published["invitations"] = pull_invitations_;
  ASSERT_TRUE(server_->publish_snapshot(published.dump()).ok);
  EXPECT_EQ(pull()["invitations_maj"], nullptr);
}

// The code is trimmed before lookup, and the answer carries the salt the phone needs to hash its
// credentials; the invitation becomes "reservee", not consumed, so joining again succeeds.
TEST_F(Sessions, JoinReservesTheInvitationAndDescribesTheAccount) {
  const Reply reply = post("/api/wifi/rejoindre", {{"code", " 111111 "}, {"device_label", "x"}});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body,
            R"({"ok":true,"identifiant":"nouveau","nom_complet":"Nom de nouveau",)"
            R"("role":"operateur","premier_acces":true,"a_mot_de_passe":true,"sel_hex":"5e15e1"})");
  // Found through its identifiant, whatever its case, when the id names no account.
  EXPECT_EQ(post("/api/wifi/rejoindre", {{"code", "777777"}}).json()["identifiant"], "oper");
  // A reserved invitation can be joined again.
  EXPECT_EQ(post("/api/wifi/rejoindre", {{"code", "111111"}}).status, 200);
  pull_invitations_ = pull()["invitations_maj"];
  EXPECT_EQ(invitation("111111")["statut"], "reservee");
}

// Empty, missing, wrong and non-string PIN hashes all get the same answer. For an account with a
// password, a missing password hash counts as a wrong one.
TEST_F(Sessions, SignInRefusals) {
  const struct {
    Json body;
    int status;
    std::string_view erreur;
  } cases[] = {
      {{{"identifiant", "inconnu"}, {"pin_hash_hex", "x"}},
       401,
       "Identifiant introuvable sur l'appareil maître."},
      {{{"identifiant", "ancien"}, {"pin_hash_hex", "pin-ancien"}},
       403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {{{"identifiant", "gest"}, {"pin_hash_hex", ""}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "gest"}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "gest"}, {"pin_hash_hex", "pin-gesx"}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "gest"}, {"pin_hash_hex", 12}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "oper"}, {"pin_hash_hex", "pin-oper"}, {"mot_de_passe_hash_hex", "x"}},
       401,
       "Mot de passe incorrect."},
      {{{"identifiant", "oper"}, {"pin_hash_hex", "pin-oper"}}, 401, "Mot de passe incorrect."},
  };
  for (const auto& c : cases) {
    const Reply reply = post("/api/wifi/login", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.json()["erreur"], c.erreur) << c.body;
  }
  // An unparsable body is treated as an unknown identifiant, and no refusal leaves a session
  // behind.
  const Reply garbage = testing::post(port_, "/api/wifi/login", "{pas du json");
  EXPECT_EQ(garbage.json()["erreur"], "Identifiant introuvable sur l'appareil maître.");
  EXPECT_EQ(status()["sessions"], Json::array());
}

// The answer carries the token, the account view, the structure and the revision.
TEST_F(Sessions, SignInIssuesATokenAndASession) {
  // Surrounding spaces and capitals match the stored identifiant; without a
  // stored password any password hash is accepted.
  const Reply reply = post("/api/wifi/login", {{"identifiant", "  GeSt "},
                                               {"pin_hash_hex", "pin-gest"},
                                               {"mot_de_passe_hash_hex", "n'importe"},
                                               {"device_label", std::string(100, 'p')}});
  ASSERT_EQ(reply.status, 200);
  const Json answer = reply.json();
  const std::string token = answer["token"];
  EXPECT_EQ(token, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  Json view = snapshot_["comptes"][1];
  // The view keeps the salt and hash keys with empty strings rather than removing them.
  view["sel_hex"] = view["pin_hash_hex"] = view["mot_de_passe_hash_hex"] = "";
  EXPECT_EQ(answer["compte"], view);
  EXPECT_EQ(answer["structure"], snapshot_["structure"]);
  EXPECT_EQ(answer["revision"], 1);

  // The device label is cut from 100 to 80 characters. Creation and last activity are both the
  // sign-in instant, and expiry is that instant plus the 24-hour lifetime.
  const Json sessions = status()["sessions"];
  ASSERT_EQ(sessions.size(), 1U);
  const std::int64_t now = clock_.now();
  EXPECT_EQ(sessions[0], Json({{"token", token},
                               {"compte_id", "c-gest"},
                               {"identifiant", "gest"},
                               {"nom_complet", "Nom de gest"},
                               {"role", "gestionnaire"},
                               {"device_label", std::string(80, 'p')},
                               {"cree_le_ms", now},
                               {"derniere_activite_ms", now},
                               {"expire_le_ms", now + 86'400'000},
                               {"revoquee", false}}));
}

// An empty label is kept as empty, a non-string one becomes "Appareil collaborateur", and an
// account without a role is signed in as "operateur".
TEST_F(Sessions, DeviceLabelAndRoleDefaults) {
  ASSERT_EQ(post("/api/wifi/login",
                 {{"identifiant", "gest"}, {"pin_hash_hex", "pin-gest"}, {"device_label", ""}})
                .status,
            200);
  ASSERT_EQ(
      post("/api/wifi/login",
           {{"identifiant", "sansrole"}, {"pin_hash_hex", "pin-sans-role"}, {"device_label", 42}})
          .status,
      200);
  const Json sessions = status()["sessions"];
  EXPECT_EQ(sessions[0]["device_label"], "");
  EXPECT_EQ(sessions[1]["device_label"], "Appareil collaborateur");
  EXPECT_EQ(sessions[1]["role"], "operateur");
}

// Without nouveau_mdp_hash_hex the first access is refused with 400. No account change reaches the
// pull, and no session is created.
TEST_F(Sessions, FirstAccessRequiresTheNewCredentials) {
  const std::string_view message =
      "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et "
      "votre nouveau PIN à 6 chiffres.";
  const Reply missing = first_access({{"nouveau_sel_hex", "abcd"}, {"nouveau_pin_hash_hex", "np"}});
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(missing.json()["erreur"], message);
  EXPECT_EQ(pull()["comptes_maj"], nullptr);
  EXPECT_EQ(status()["sessions"], Json::array());

  // With the salt, PIN and password hashes and the invitation code, which is trimmed, the first
  // access succeeds. The answer's account is no longer at first access and still hides its hashes.
  const Reply done = first_access({{"nouveau_sel_hex", "abcd"},
                                   {"nouveau_pin_hash_hex", "pin-nouveau"},
                                   {"nouveau_mdp_hash_hex", "mdp-nouveau"},
                                   {"code_invite", " 111111 "}});
  ASSERT_EQ(done.status, 200) << done.body;
  EXPECT_EQ(done.json()["compte"]["premier_acces"], false);
  EXPECT_EQ(done.json()["compte"]["pin_hash_hex"], "");

  // A snapshot published before the owner pulled must not undo the change.
  ASSERT_TRUE(server_->publish_snapshot(snapshot_.dump()).ok);
  // The republished snapshot still holds the initial PIN hash, yet it is refused: the merge kept
  // the phone's new credentials.
  EXPECT_EQ(first_access(Json::object()).json()["erreur"], "Code PIN incorrect.");
  EXPECT_EQ(post("/api/wifi/login", {{"identifiant", "nouveau"},
                                     {"pin_hash_hex", "pin-nouveau"},
                                     {"mot_de_passe_hash_hex", "mdp-nouveau"}})
                .status,
            200);

  const Json pulled = pull();
  // comptes_maj is the whole account list, with the first-access account at index 5 of the fixture
  // order; it is published back as is below.
  const Json changed = pulled["comptes_maj"][5];
  EXPECT_EQ(changed["sel_hex"], "abcd");
  EXPECT_EQ(changed["pin_hash_hex"], "pin-nouveau");
  EXPECT_EQ(changed["mot_de_passe_hash_hex"], "mdp-nouveau");
  EXPECT_EQ(changed["premier_acces"], false);
  pull_invitations_ = pulled["invitations_maj"];
  EXPECT_EQ(invitation("111111")["statut"], "consommee");
  // A pull does not clear them: only the owner's publication of them does.
  EXPECT_EQ(pull(), pulled);
  // Publishing both lists back as the owner's clears comptes_maj and invitations_maj from the next
  // pull.
  Json published = snapshot_;
  published["comptes"] = pulled["comptes_maj"];
  published["invitations"] = pulled["invitations_maj"];
  ASSERT_TRUE(server_->publish_snapshot(published.dump()).ok);
  const Json next = pull();
  EXPECT_EQ(next["comptes_maj"], nullptr);
  EXPECT_EQ(next["invitations_maj"], nullptr);
}

// A missing bearer and an unknown token get different messages. A 63-character prefix of a real
// token is unknown, so only an exact token matches.
TEST_F(Sessions, SessionCheckRefusals) {
  const std::string token = sign_in("gest", "pin-gest");
  const struct {
    std::optional<std::string> token;
    std::string_view erreur;
  } cases[] = {
      {std::nullopt, "Jeton de session manquant."},
      {std::string(64, 'f'), "Session inconnue ou expirée."},
      {token.substr(0, 63), "Session inconnue ou expirée."},
  };
  for (const auto& c : cases) {
    const Reply reply = snapshot(c.token);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.json()["erreur"], c.erreur);
  }
  EXPECT_EQ(snapshot(token).status, 200);
}

// Each advance counts from the previous request, which refreshes the last activity. Exactly
// 300'000 ms idle is still accepted, and 300'001 is refused. After that the session is ended, so
// the next request reports it as revoked and the status no longer lists it.
TEST_F(Sessions, IdleLimitIsFiveMinutes) {
  const std::string token = sign_in("gest", "pin-gest");
  clock_.advance(299'999);
  EXPECT_EQ(snapshot(token).status, 200);
  clock_.advance(300'000);
  EXPECT_EQ(snapshot(token).status, 200);
  clock_.advance(300'001);
  EXPECT_EQ(snapshot(token).json()["erreur"], "Session expirée après 5 minutes d'inactivité.");
  clock_.advance(1);
  EXPECT_EQ(snapshot(token).json()["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_EQ(status()["sessions"], Json::array());
}

// A request every 290'000 ms keeps the idle limit from ending the session. The loop runs 297
// times, up to 86'130'000 ms. The last advance of 270'001 ms, under the idle limit, lands 1 ms
// past the lifetime, so only the lifetime can refuse.
TEST_F(Sessions, LifetimeIsTwentyFourHoursWhateverTheActivity) {
  const std::string token = sign_in("gest", "pin-gest");
  std::int64_t elapsed = 0;
  while (elapsed + 290'000 < 86'400'000) {
    clock_.advance(290'000);
    elapsed += 290'000;
    ASSERT_EQ(snapshot(token).status, 200) << elapsed;
  }
  clock_.advance(86'400'001 - elapsed);
  const Reply expired = snapshot(token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.json()["erreur"], "Session expirée (durée maximale de 24 heures atteinte).");
}

TEST_F(Sessions, SignOutAndRevocationEndTheSession) {
  // Signing out without a token still answers ok.
  EXPECT_EQ(testing::post(port_, "/api/wifi/logout", "").body, R"({"ok":true})");

  const std::string left = sign_in("gest", "pin-gest");
  EXPECT_EQ(testing::post(port_, "/api/wifi/logout", "", left).status, 200);
  EXPECT_EQ(snapshot(left).json()["erreur"], "Session révoquée par le Propriétaire.");

  const std::string revoked = sign_in("gest", "pin-gest");
  const std::string kept = sign_in("proprio", "pin-proprio");
  server_->revoke_session(revoked);
  // An empty token revokes nothing, so the kept session survives.
  server_->revoke_session("");
  EXPECT_EQ(snapshot(revoked).json()["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_EQ(snapshot(kept).status, 200);
  const Json sessions = status()["sessions"];
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0]["token"], kept);
}

// Index 2 is the oper account in the fixture. Publishing it inactive ends its session at once, and
// the other account's session is untouched.
TEST_F(Sessions, DeactivatingAnAccountEndsItsSessionsAtTheNextSnapshot) {
  const std::string token = sign_in("oper", "pin-oper", "mdp-oper");
  const std::string other = sign_in("gest", "pin-gest");
  Json next = snapshot_;
  next["comptes"][2]["actif"] = false;
  ASSERT_TRUE(server_->publish_snapshot(next.dump()).ok);
  const Json sessions = status()["sessions"];
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0]["token"], other);
  EXPECT_EQ(snapshot(token).json()["erreur"], "Session révoquée par le Propriétaire.");
}

// 31 sessions, then one signed out, fill the cap of 32. The 32nd active one forgets the ended
// session rather than any active one. The next sign-in ends the oldest, which leaves 32 active
// gest sessions plus proprio's, hence 33 listed.
TEST_F(Sessions, AnAccountHoldsAtMost32SessionsTheOldestEndedFirst) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i + 1 < kMaxSessionsPerAccount; ++i) {
    clock_.advance(1);
    tokens.push_back(sign_in("gest", "pin-gest"));
  }
  // An ended session of the account, however recent, is forgotten before any active one.
  clock_.advance(1);
  const std::string signed_out = sign_in("gest", "pin-gest");
  EXPECT_EQ(post("/api/wifi/logout", Json::object(), signed_out).status, 200);
  clock_.advance(1);
  tokens.push_back(sign_in("gest", "pin-gest"));
  const std::string other = sign_in("proprio", "pin-proprio");
  for (const std::string& token : tokens) EXPECT_EQ(snapshot(token).status, 200);

  // The 33rd active one ends the oldest, and only it.
  clock_.advance(1);
  const std::string newest = sign_in("gest", "pin-gest");
  EXPECT_EQ(snapshot(tokens.front()).status, 401);
  for (std::size_t i = 1; i < tokens.size(); ++i) EXPECT_EQ(snapshot(tokens[i]).status, 200) << i;
  EXPECT_EQ(snapshot(newest).status, 200);
  EXPECT_EQ(snapshot(other).status, 200);
  EXPECT_EQ(status()["sessions"].size(), kMaxSessionsPerAccount + 1);

  // Neither the ended one nor the one pushed out comes back with a restart.
  restart();
  EXPECT_EQ(snapshot(tokens.front()).status, 401);
  EXPECT_EQ(snapshot(signed_out).status, 401);
  EXPECT_EQ(snapshot(newest).status, 200);
}

// Equal only when both length and every byte match; two empty strings are equal.
TEST(HashCompare, EqualOnlyForSameLengthAndBytes) {
  const struct {
    std::string_view a;
    std::string_view b;
    bool equal;
  } cases[] = {{"", "", true},       {"abc", "abc", true}, {"abc", "abd", false},
               {"abc", "ab", false}, {"", "a", false},     {"xbc", "abc", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(hashes_equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace solvane::team_server
