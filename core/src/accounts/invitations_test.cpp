/*
 * Tests the invitation helpers at one fixed instant: code padding, the fields and link set at
 * creation, the order of refusals in the check and its expiry bound, the rendered message in local
 * time, the newest-first list capped at 30, and ISO instant round trips.
 */
#include "solvane/accounts/invitations.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace solvane::accounts {
namespace {

// 2026-11-20T08:15:30.000Z
constexpr std::int64_t kT0 = 1'795'162'530'000;
constexpr std::int64_t kMinute = 60'000;

// Field order is id, login, full name, then WhatsApp number, as the creation test reads them back.
const Collaborator kAwa{"id-awa", "awa", "Awa Diallo", "+242 06 123 45 67"};

TEST(InvitationCode, AlwaysSixDigits) {
  // A draw of one million or more wraps: 1000042 gives the same code as 42, and the largest 32-bit
  // value keeps its last six digits.
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {0, "000000"},
      {42, "000042"},
      {1'000'042, "000042"},
      {999'999, "999999"},
      {4'294'967'295U, "967295"},
  };
  for (const auto& [draw, code] : cases) EXPECT_EQ(generate_invitation_code(draw), code) << draw;
}

TEST(Invitation, CreatedForFifteenMinutes) {
  // The doubled trailing slash checks that join_link leaves a single slash before the path.
  const Invitation inv = create_invitation(kAwa, "http://127.0.0.1:47820//", kT0, 123'456);
  EXPECT_EQ(inv.code, "123456");
  EXPECT_EQ(inv.collaborateur_id, "id-awa");
  EXPECT_EQ(inv.identifiant, "awa");
  EXPECT_EQ(inv.nom_complet, "Awa Diallo");
  EXPECT_EQ(inv.telephone_whatsapp, "+242 06 123 45 67");
  EXPECT_EQ(inv.lien_local, "http://127.0.0.1:47820/rejoindre-equipe?invite=123456");
  EXPECT_EQ(inv.cree_le, "2026-11-20T08:15:30.000Z");
  EXPECT_EQ(inv.expire_le, "2026-11-20T08:30:30.000Z");
  EXPECT_EQ(inv.expire_le_ms, kT0 + 15 * kMinute);
  EXPECT_EQ(inv.statut, "active");
}

// The cases cover the inclusive expiry bound (exactly 15 minutes passes, one second more fails),
// trimming of the typed code, an unpadded code, an unknown status that passes, and a used
// invitation refused for that reason even after expiry.
TEST(Invitation, Check) {
  const Invitation fresh = create_invitation(kAwa, "http://x", kT0, 42);
  Invitation used = fresh;
  used.statut = "consommee";
  Invitation cancelled = fresh;
  cancelled.statut = "annulee";
  Invitation reserved = fresh;
  reserved.statut = "reservee";
  const std::string expired =
      "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.";
  struct Case {
    const Invitation* invitation;
    std::string_view typed;
    std::int64_t at;
    std::optional<std::string> reason;
  } cases[] = {
      {&fresh, "000042", kT0, std::nullopt},
      {&fresh, " 000042\t", kT0 + 15 * kMinute, std::nullopt},
      {&reserved, "000042", kT0, std::nullopt},
      {&fresh, "000042", kT0 + 15 * kMinute + 1000, expired},
      {&fresh, "000043", kT0, "Code d'invitation incorrect."},
      {&fresh, "42", kT0, "Code d'invitation incorrect."},
      {&used, "000042", kT0 + kMinute, "Cette invitation a déjà été utilisée."},
      {&used, "000042", kT0 + 20 * kMinute, "Cette invitation a déjà été utilisée."},
      {&cancelled, "000042", kT0, "Cette invitation a été annulée."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.invitation->statut + " " +
                 std::to_string(c.at - kT0));
    EXPECT_EQ(check_invitation(*c.invitation, c.typed, c.at), c.reason);
  }
}

TEST(Invitation, UnreadableExpiryNeverLetsThrough) {
  // Both expiry forms are made unreadable: the text does not parse and the millisecond fallback is
  // zero.
  Invitation damaged = create_invitation(kAwa, "http://x", kT0, 42);
  damaged.expire_le = "bientôt";
  damaged.expire_le_ms = 0;
  EXPECT_TRUE(check_invitation(damaged, "000042", kT0).has_value());
}

TEST(InvitationList, NewestFirstAndThirtyAtMost) {
  std::vector<std::string> codes;
  // with_invitation is expected to put each new code first and keep 30, so after 31 insertions the
  // first one has been dropped.
  for (int i = 1; i <= 31; ++i) codes = with_invitation(std::move(codes), std::to_string(i));
  ASSERT_EQ(codes.size(), 30U);
  EXPECT_EQ(codes.front(), "31");
  EXPECT_EQ(codes.back(), "2");  // the first one is gone
}

// std::getline drops the empty piece after a final line feed, which is why the message test checks
// the last character separately.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(InvitationMessage, EighteenLines) {
  const Invitation inv = create_invitation(kAwa, "http://127.0.0.1:47820", kT0, 42);
  // Brazzaville is one hour ahead of UTC: expiry 08:30:30 UTC reads 09:30.
  const std::string message =
      build_invitation_message("VELDOR Solvane Pro", inv, "Wi-Fi Équipe", "Hilaire Mabiala", 60);
  const std::vector<std::string> expected = {
      "*VELDOR | Invitation à rejoindre l'équipe*",
      "",
      "Bonjour *Awa Diallo*,",
      "",
      "Votre accès collaborateur à *VELDOR Solvane Pro* est prêt.",
      "",
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage "
      "local actif.",
      "",
      "*2. Ouvrez votre invitation*",
      "http://127.0.0.1:47820/rejoindre-equipe?invite=000042",
      "Code d'invitation : *000042*",
      "Valable jusqu'à *09:30*, soit 15 minutes après sa génération.",
      "",
      "*3. Connectez-vous à votre compte*",
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur "
      "», utilisez "
      "votre identifiant *awa*, votre mot de passe et votre PIN personnel à six chiffres.",
      "",
      "Si votre invitation a expiré, demandez-en une nouvelle à Hilaire Mabiala.",
  };
  EXPECT_EQ(lines_of(message), expected);
  EXPECT_EQ(message.back(), '.');  // no trailing line feed
}

TEST(InvitationMessage, EmptyWifiNameAndLocalTime) {
  Invitation inv = create_invitation(kAwa, "http://x", kT0, 42);
  const auto line = [&](std::string_view wifi, int offset, std::size_t n) {
    return lines_of(build_invitation_message("VELDOR Solvane Pro", inv, wifi, "Hilaire", offset))
        .at(n);
  };
  EXPECT_EQ(line("", 0, 7),
            "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être "
            "allumé et le "
            "partage local actif.");
  EXPECT_EQ(line("", 0, 12), "Valable jusqu'à *08:30*, soit 15 minutes après sa génération.");
  // West of Greenwich, across midnight.
  inv.expire_le_ms = kT0 - 8 * 3'600'000LL - 15 * kMinute;  // 00:00:30 UTC
  EXPECT_EQ(line("x", -300, 12), "Valable jusqu'à *19:00*, soit 15 minutes après sa génération.");
}

TEST(IsoInstants, RoundTrip) {
  // 951782400123 is a leap day with milliseconds, so both the calendar and the fraction must
  // survive the round trip.
  for (const std::int64_t ms : {std::int64_t{0}, kT0, kT0 + 999, std::int64_t{951'782'400'123}}) {
    EXPECT_EQ(parse_iso_utc(iso_utc(ms)), ms) << iso_utc(ms);
  }
  EXPECT_EQ(iso_utc(951'782'400'123), "2000-02-29T00:00:00.123Z");
  EXPECT_EQ(parse_iso_utc("2026-11-20T08:15:30Z"), kT0);
  // Rejected: empty text, a date with no time, month 13, and a non-digit inside the fraction.
  for (const std::string_view bad :
       {"", "2026-11-20", "2026-13-20T08:15:30.000Z", "2026-11-20T08:15:30.0x0Z"}) {
    EXPECT_EQ(parse_iso_utc(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace solvane::accounts
