/*
 * Builds and checks time-limited team invitations for a collaborator: a six-digit code drawn from
 * a caller-supplied random number, a join link on the local address, creation and expiry instants,
 * and a text message to send. Instants travel as epoch milliseconds and are stored both as numbers
 * and as ISO 8601 UTC text, written by iso_utc and read back by parse_iso_utc, with private
 * calendar helpers doing the day arithmetic. check_invitation tests status, then expiry, then the
 * typed code, and build_invitation_message shows the expiry in the reader's local time.
 */
#include "solvane/accounts/invitations.hpp"

#include <iterator>
#include <string>

#include "solvane/modules/dates.hpp"
#include "solvane/text.hpp"

namespace solvane::accounts {
namespace {

// Taking the draw modulo one million keeps every code at six digits or fewer before padding.
constexpr std::uint32_t kCodeModulus = 1'000'000;
constexpr std::string_view kJoinPath = "/rejoindre-equipe?invite=";
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::string_view kDefaultWifi = "le réseau Wi-Fi de l'équipe";

// Days since 1970-01-01 of a Gregorian date.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March so the leap day falls last in its year, then splits them into 400-year
  // eras of 146097 days; 719468 is the day count from 0000-03-01 to 1970-01-01. For 2000-02-29: y
  // becomes 1999, era 4, yoe 399, doy 365, doe 146096, giving 584388 + 146096 - 719468 = 11016.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  // Rounds toward negative infinity, where C++ division truncates toward zero: floor_div(-1,
  // 86400000) gives -1, so an instant before 1970 falls on the previous day and the remainder
  // taken from it stays between 0 and one day.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::optional<int> digits(std::string_view text, std::size_t at, std::size_t n) {
  // Reads exactly n ASCII digits starting at at; a short text or any non-digit, a sign included,
  // gives nullopt.
  if (at + n > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Zero-padded decimal, as codes, dates and times are written.
std::string padded(std::int64_t n, std::size_t width) {
  std::string text = std::to_string(n);
  // Only pads: a number wider than width comes back whole, so padded(42, 6) is 000042 while
  // padded(1234567, 6) keeps all seven digits.
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::string generate_invitation_code(std::uint32_t random) {
  // For example 4294967295 gives 967295, and 42 gives 000042.
  return padded(random % kCodeModulus, 6);
}

std::string join_link(std::string_view base_address, std::string_view code) {
  while (!base_address.empty() && base_address.back() == '/') base_address.remove_suffix(1);
  std::string link(base_address);
  link += kJoinPath;
  link += code;
  return link;
}

std::string iso_utc(std::int64_t ms) {
  // floor_div keeps in_day within one day even for negative ms. For 1795162530000: days is 20777
  // and in_day is 29730000, which reads 08:15:30.000; the year is padded to four digits, never
  // cut.
  const std::int64_t days = floor_div(ms, kDayMs);
  const std::int64_t in_day = ms - days * kDayMs;
  const modules::CivilDate date = modules::civil_from_days(days);
  return padded(date.year, 4) + "-" + padded(date.month, 2) + "-" + padded(date.day, 2) + "T" +
         padded(in_day / 3'600'000, 2) + ":" + padded(in_day / 60'000 % 60, 2) + ":" +
         padded(in_day / 1000 % 60, 2) + "." + padded(in_day % 1000, 3) + "Z";
}

std::optional<std::int64_t> parse_iso_utc(std::string_view text) {
  // AAAA-MM-JJTHH:MM:SS, then optional fraction, then "Z".
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text.back() != 'Z') {
    return std::nullopt;
  }
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 ||
      *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  std::int64_t millis = 0;
  // Whatever lies between the seconds and the final Z; empty for a text ending in :30Z.
  const std::string_view rest = text.substr(19, text.size() - 20);
  if (!rest.empty()) {
    // A fraction must be a dot followed by at least one digit.
    if (rest[0] != '.' || rest.size() < 2) return std::nullopt;
    // Digits are weighted 100, 10, 1, then 0, so .5 gives 500 ms and .1234 gives 123; later digits
    // are still checked but add nothing.
    int scale = 100;
    for (std::size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      millis += static_cast<std::int64_t>(rest[i] - '0') * scale;
      scale /= 10;
    }
  }
  const std::int64_t days =
      days_from_civil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d));
  return days * kDayMs + *h * 3'600'000LL + *mi * 60'000LL + *s * 1000LL + millis;
}

// Copies the collaborator's identity into the invitation and derives both expiry forms from the
// same now_ms + kInvitationLifetimeMs, so the text and the milliseconds agree.
Invitation create_invitation(const Collaborator& collaborator, std::string_view base_address,
                             std::int64_t now_ms, std::uint32_t random) {
  Invitation invitation;
  invitation.code = generate_invitation_code(random);
  invitation.collaborateur_id = collaborator.id;
  invitation.identifiant = collaborator.identifiant;
  invitation.nom_complet = collaborator.nom_complet;
  invitation.telephone_whatsapp = collaborator.telephone_whatsapp;
  invitation.lien_local = join_link(base_address, invitation.code);
  invitation.cree_le = iso_utc(now_ms);
  invitation.expire_le_ms = now_ms + kInvitationLifetimeMs;
  invitation.expire_le = iso_utc(invitation.expire_le_ms);
  invitation.statut = "active";
  return invitation;
}

std::optional<std::string> check_invitation(const Invitation& invitation,
                                            std::string_view typed_code, std::int64_t now_ms) {
  // Status comes before time, so a used or cancelled invitation reports that even after expiry;
  // any other status, such as reservee, goes on to the time and code checks. Returns nullopt when
  // accepted, otherwise the message to show.
  if (invitation.statut == "annulee") return "Cette invitation a été annulée.";
  if (invitation.statut == "consommee") return "Cette invitation a déjà été utilisée.";
  // An expiry that cannot be read counts as past: such an invitation is never let through.
  std::optional<std::int64_t> expiry = parse_iso_utc(invitation.expire_le);
  // The millisecond field is only a fallback for unreadable text, and a zero or negative value
  // there does not count.
  if (!expiry && invitation.expire_le_ms > 0) expiry = invitation.expire_le_ms;
  // The bound is inclusive: now equal to the expiry still passes.
  if (!expiry || now_ms > *expiry) {
    return "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.";
  }
  // Only the typed code is trimmed and no zero padding is added, so 42 does not match 000042.
  if (invitation.code != text::trim(typed_code)) return "Code d'invitation incorrect.";
  return std::nullopt;
}

std::string build_invitation_message(std::string_view app_name, const Invitation& invitation,
                                     std::string_view wifi_name, std::string_view owner_name,
                                     int local_offset_minutes) {
  // Shifts the expiry into local time by the offset in minutes and shows only hours and minutes.
  // With offset -300 and an expiry at 00:00:30 UTC, local falls before that day's midnight and
  // floor_div turns it into 19:00 of the previous day.
  const std::int64_t local = invitation.expire_le_ms + std::int64_t{local_offset_minutes} * 60'000;
  const std::int64_t in_day = local - floor_div(local, kDayMs) * kDayMs;
  const std::string hh_mm = padded(in_day / 3'600'000, 2) + ":" + padded(in_day / 60'000 % 60, 2);
  // A name that is empty or only whitespace falls back to the default phrase; otherwise the name
  // is used untrimmed.
  const std::string wifi =
      text::trim(wifi_name).empty() ? std::string(kDefaultWifi) : std::string(wifi_name);
  const std::string lines[] = {
      "*VELDOR | Invitation à rejoindre l'équipe*",
      "",
      "Bonjour *" + invitation.nom_complet + "*,",
      "",
      "Votre accès collaborateur à *" + std::string(app_name) + "* est prêt.",
      "",
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      "Connectez votre appareil à " + wifi +
          ". L'appareil maître doit être allumé et le partage local actif.",
      "",
      "*2. Ouvrez votre invitation*",
      invitation.lien_local,
      "Code d'invitation : *" + invitation.code + "*",
      "Valable jusqu'à *" + hh_mm + "*, soit 15 minutes après sa génération.",
      "",
      "*3. Connectez-vous à votre compte*",
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur "
      "», "
      "utilisez votre identifiant *" +
          invitation.identifiant + "*, votre mot de passe et votre PIN personnel à six chiffres.",
      "",
      "Si votre invitation a expiré, demandez-en une nouvelle à " + std::string(owner_name) + ".",
  };
  // Entries are joined with line feeds between them, so empty entries become blank lines and the
  // message ends without a line feed.
  std::string message = lines[0];
  for (std::size_t i = 1; i < std::size(lines); ++i) message += "\n" + lines[i];
  return message;
}

}  // namespace solvane::accounts
