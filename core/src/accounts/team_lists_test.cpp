/*
 * Exercises the two merges and the expiry test on hand-built JSON. The fixtures derive every
 * credential string from one tag, so a result shows at a glance which side each field came from.
 * Cases cover elements that are not objects, missing members, flags that are not booleans,
 * statuses outside the order, and arguments that are not lists.
 */
#include "solvane/accounts/team_lists.hpp"

#include <gtest/gtest.h>

namespace solvane::accounts {
namespace {

// A fixed instant in milliseconds, used both as the default expiry of test invitations and as the
// current time in the expiry checks.
constexpr std::int64_t kNow = 1'795'162'530'000;

// Every credential derives from `pin`: pin "phone" gives sel_hex "sel-phone", pin_hash_hex "phone"
// and mot_de_passe_hash_hex "mdp-phone".
Json account(std::string_view id, bool first_access, std::string_view pin) {
  return {{"id", id},
          {"identifiant", std::string(id) + "-ident"},
          {"nom_complet", "Nom " + std::string(id)},
          {"role", "operateur"},
          {"actif", true},
          {"sel_hex", "sel-" + std::string(pin)},
          {"pin_hash_hex", pin},
          {"mot_de_passe_hash_hex", "mdp-" + std::string(pin)},
          {"premier_acces", first_access}};
}

// awa is in a first access on the owner's side and past it on the server's, so the credentials and
// the flag come from the server. The owner's actif, role and nom_complet stay, and the server's
// extra member is not brought over.
TEST(MergeTeamAccounts, APhoneBringsTheCredentialsOfAFirstAccessOnly) {
  Json owner_awa = account("awa", true, "initial");
  owner_awa["actif"] = false;  // revoked by the owner meanwhile
  owner_awa["role"] = "lecteur";
  const Json owner = Json::array({owner_awa, account("ba", false, "ba-owner"),
                                  account("cisse", true, "cisse-initial"), "pas un compte"});

  Json server_awa = account("awa", false, "phone");
  server_awa["nom_complet"] = "Ancien nom";
  server_awa["extra"] = 1;
  Json server_ba = account("ba", false, "ba-server");
  server_ba["actif"] = true;
  // Server entries that only exist there, like "seul-serveur" and the number 12, are dropped, and
  // the server's order does not matter.
  const Json server = Json::array({account("seul-serveur", false, "x"), server_ba, 12, server_awa,
                                   account("cisse", true, "cisse-server")});

  const Json merged = merge_team_accounts(owner, server);
  // Four results: exactly one per element of the owner's list, the string included.
  ASSERT_EQ(merged.size(), 4U);
  Json expected_awa = owner_awa;
  expected_awa["sel_hex"] = "sel-phone";
  expected_awa["pin_hash_hex"] = "phone";
  expected_awa["mot_de_passe_hash_hex"] = "mdp-phone";
  expected_awa["premier_acces"] = false;
  EXPECT_EQ(merged[0], expected_awa);
  // Past their first access on both sides, or still in it on both: the owner's as they are.
  EXPECT_EQ(merged[1], owner[1]);
  EXPECT_EQ(merged[2], owner[2]);
  EXPECT_EQ(merged[3], "pas un compte");
}

// Only a JSON true on the owner's side with a JSON false on the server's takes the server's pin;
// null, a missing member or the string forms keep the owner's.
TEST(MergeTeamAccounts, OnlyAFirstAccessEndedOnTheServerIsTaken) {
  const struct {
    Json owner_first_access;
    Json server_first_access;
    bool taken;
  } cases[] = {
      {true, false, true},
      {true, nullptr, false},    // missing on the server: not a first access that ended there
      {true, "false", false},
      {false, false, false},
      {"true", false, false},
      {nullptr, false, false},   // an owner who set up the account without one
  };
  for (const auto& c : cases) {
    Json owner = account("awa", false, "initial");
    owner["premier_acces"] = c.owner_first_access;
    Json server = account("awa", false, "phone");
    server["premier_acces"] = c.server_first_access;
    // Each case merges one-element lists, so merged[0] is the owner's account, merged or not.
    const Json merged = merge_team_accounts(Json::array({owner}), Json::array({server}));
    EXPECT_EQ(merged[0]["pin_hash_hex"], c.taken ? "phone" : "initial")
        << c.owner_first_access << " / " << c.server_first_access;
  }
}

// An empty id never matches, even a server account with the same empty id. An owner list that is
// not an array yields an empty array, and a server list that is not one leaves the owner's list
// untouched.
TEST(MergeTeamAccounts, AccountsWithoutAnIdAndListsThatAreNotLists) {
  Json no_id = account("", true, "initial");
  Json server = account("", false, "phone");
  EXPECT_EQ(merge_team_accounts(Json::array({no_id}), Json::array({server})),
            Json::array({no_id}));
  EXPECT_EQ(merge_team_accounts(Json::object(), Json::array({server})), Json::array());
  EXPECT_EQ(merge_team_accounts(nullptr, nullptr), Json::array());
  const Json owner = Json::array({account("awa", true, "initial")});
  EXPECT_EQ(merge_team_accounts(owner, "pas une liste"), owner);
  // A field the server's account lacks is lacking in the result too.
  Json bare = account("awa", false, "phone");
  // The server lacks one credential field, so the merged account must lack it too, not keep the
  // owner's.
  bare.erase("mot_de_passe_hash_hex");
  EXPECT_FALSE(merge_team_accounts(owner, Json::array({bare}))[0].contains("mot_de_passe_hash_hex"));
}

// A null `statut` leaves the member out, which the merge treats like an unknown status.
Json invitation(std::string_view code, Json statut) {
  Json i = {{"code", code}, {"identifiant", "awa"}, {"expire_le_ms", kNow}};
  if (!statut.is_null()) i["statut"] = std::move(statut);
  return i;
}

// The server's copy also carries another name and a zero expiry, and the expected result shows
// neither is taken: only the status can move, and only forward.
TEST(MergeTeamInvitations, TheStatusFurthestAlongWins) {
  const struct {
    Json owner;
    Json server;
    Json result;
  } cases[] = {
      {"active", "reservee", "reservee"},
      {"active", "consommee", "consommee"},
      {"reservee", "expiree", "expiree"},
      {"active", "annulee", "annulee"},
      {"annulee", "consommee", "annulee"},   // cancelled by the owner stays cancelled
      {"annulee", "reservee", "annulee"},
      {"consommee", "active", "consommee"},  // an older server copy never goes back
      {"expiree", "reservee", "expiree"},
      {"active", "inconnu", "active"},
      {"inconnu", "consommee", "inconnu"},
      {"inconnu", "autre", "inconnu"},
      {nullptr, "consommee", nullptr},
      {"active", nullptr, "active"},
      {"active", 3, "active"},
  };
  for (const auto& c : cases) {
    Json owner = invitation("111111", c.owner);
    owner["nom_complet"] = "Awa";
    Json server = invitation("111111", c.server);
    server["nom_complet"] = "Autre";
    // Zero expiry on the server side proves expire_le_ms is never copied over.
    server["expire_le_ms"] = 0;
    const Json merged = merge_team_invitations(Json::array({owner}), Json::array({server}));
    ASSERT_EQ(merged.size(), 1U);
    Json expected = invitation("111111", c.result);
    expected["nom_complet"] = "Awa";
    EXPECT_EQ(merged[0], expected) << c.owner << " / " << c.server;
  }
}

// The result follows the owner's order; server-only codes are dropped, an empty code matches
// nothing, and a non-object element passes through.
TEST(MergeTeamInvitations, TheOwnersListInItsOrder) {
  const Json owner = Json::array({invitation("333333", "active"), invitation("111111", "active"),
                                  invitation("", "active"), 7});
  const Json server =
      Json::array({invitation("111111", "consommee"), invitation("999999", "reservee"),
                   invitation("", "consommee"), invitation("333333", "reservee")});
  const Json merged = merge_team_invitations(owner, server);
  ASSERT_EQ(merged.size(), 4U);
  EXPECT_EQ(merged[0]["statut"], "reservee");
  EXPECT_EQ(merged[1]["statut"], "consommee");
  EXPECT_EQ(merged[2]["statut"], "active");  // without a code nothing matches
  EXPECT_EQ(merged[3], 7);
  // An owner argument that is not an array gives an empty list; a null server list leaves the
  // owner's list as it was.
  EXPECT_EQ(merge_team_invitations("x", server), Json::array());
  EXPECT_EQ(merge_team_invitations(owner, nullptr), owner);
}

// One case per branch: non-numbers, zero and negatives, a fractional double just past now,
// equality with now (valid), a whole double, the largest unsigned value (valid, beyond int64) and
// a huge finite double.
TEST(InvitationExpired, UnreadableOrZeroIsExpired) {
  const struct {
    Json expiry;  // null: the member is missing
    bool expired;
  } cases[] = {
      {nullptr, true},
      {"1795162530000", true},
      {true, true},
      {0, true},
      {-5, true},
      {0.0, true},
      {kNow + 0.5, true},
      {kNow - 1, true},
      {kNow, false},
      {kNow + 1, false},
      {static_cast<double>(kNow + 1000), false},
      {static_cast<double>(kNow - 1000), true},
      {18446744073709551615ULL, false},
      {1e300, false},
      {Json::array({kNow + 1}), true},
  };
  for (const auto& c : cases) {
    Json inv = Json::object();
    // A null expiry in the table means the member is left out entirely.
    if (!c.expiry.is_null()) inv["expire_le_ms"] = c.expiry;
    EXPECT_EQ(invitation_expired(inv, kNow), c.expired) << c.expiry;
  }
  // A value that is not an object has no members, so it counts as expired.
  EXPECT_TRUE(invitation_expired(Json("pas une invitation"), kNow));
  EXPECT_TRUE(invitation_expired(nullptr, kNow));
}

}  // namespace
}  // namespace solvane::accounts
