/*
 * Builds payment reminders from module 5 dues records, grouped by the party who owes.
 * dues_reminders drops training, example, spending and left-out records, reads the called and paid
 * amounts as the record form would, sets aside records whose amounts cannot be read, and adds the
 * positive remainders per folded party name. Each group then gets its months, oldest date, a phone
 * contact found by whole-word match in the household records, and a message from reminder_message;
 * the lines are finally ranked by debt.
 */
#include "solvane/modules/dues_reminders.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "solvane/modules/amounts.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/modules/typed_numbers.hpp"
#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

constexpr std::string_view kDuesModule = "module5";
constexpr std::string_view kParty = "parcelle_ou_tiers";
constexpr std::string_view kCalled = "montant_attendu";
constexpr std::string_view kPaid = "montant_verse";
constexpr std::string_view kDate = "date_versement";
constexpr std::string_view kReceipt = "code_quittance";
constexpr std::string_view kHeading = "rubrique_caisse";
constexpr std::string_view kParcel = "num_parcelle";
constexpr std::string_view kHead = "chef_menage";
constexpr std::string_view kPhone = "telephone_contact";

constexpr std::string_view kUnnamedParty = "Tiers non renseigné";
constexpr std::string_view kDefaultFunction = "Le Responsable";
// The association's own spending: what remains is owed by the association,
// not to it, so nobody is reminded of it.
constexpr std::array<std::string_view, 2> kSpendingHeadings = {"Achat outillage & Lampadaires",
                                                               "Règlement veilleurs & Tricycle"};
// Records carrying either status are skipped entirely.
constexpr std::array<std::string_view, 2> kLeftOutStatuses = {"Dépense approuvée", "Annulée"};
constexpr std::array<std::string_view, 12> kMonths = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

bool flag(const Record& r, std::string_view key) {
  const Value& v = r.get(key);
  // Only a real boolean true counts; text such as "true" does not.
  return v.is_bool() && v.as_bool();
}

std::string trimmed_text(const Record& r, std::string_view key) {
  return std::string(text::trim(value_as_text(r.get(key))));
}

template <std::size_t N>
bool one_of(const Value& v, const std::array<std::string_view, N>& texts) {
  // Non-text values, including null, never match; the text is trimmed before comparison.
  if (!v.is_text()) return false;
  const std::string_view t = text::trim(v.as_text());
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// An amount read as the record form reads it; the form's message when it
// cannot be saved there (decimals, not a number, negative).
struct Amount {
  double value = 0;
  std::string error;
};

Amount read_amount(const FieldDef& field, const Value& v) {
  const auto refused = [&](NumberReading reading) {
    return Amount{.error = typed_number_error(field.libelle, reading)};
  };
  double n = 0;
  if (v.is_number()) {
    n = v.as_number();
    // A number with a fractional part is refused, so 2500.5 here is an error rather than a value.
    if (n != std::trunc(n)) return refused(NumberReading::DecimalPart);
  } else if (v.is_text()) {
    const TypedNumber typed = read_typed_number(field.type, v.as_text());
    // Only these two readings are refused; any other reading keeps typed.value.
    if (typed.reading == NumberReading::DecimalPart || typed.reading == NumberReading::NotANumber) {
      return refused(typed.reading);
    }
    n = typed.value;
  } else if (!v.is_null()) {
    return refused(NumberReading::NotANumber);
  }
  // Negative values fail after parsing, with their own message.
  if (n < 0) return {.error = "Le champ « " + field.libelle + " » ne peut pas être négatif."};
  return {.value = n};
}

// "AAAA-MM-JJ" of a date the registers accept, else empty.
std::string iso_date(const Value& v) {
  if (!v.is_text()) return {};
  // Accepts ISO text, converted first, as well as JJ/MM/AAAA; anything check_date refuses yields
  // empty.
  const DateCheck check = check_date(iso_to_display(v.as_text()));
  return check.valid ? check.iso : std::string();
}

// Folded text: letters are ASCII by now; what is left beyond is mostly
// punctuation ("—", "«"), which separates words.
bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Whether folded `haystack` holds folded `needle` as whole words.
bool names(std::string_view haystack, std::string_view needle) {
  // An empty needle would match everywhere, so a household with an empty name or parcel never
  // matches on that key.
  if (needle.empty()) return false;
  // Every occurrence is tried, so a hit inside a longer word does not hide a later whole-word one:
  // needle 12 fails in 123 but succeeds in 123 12.
  for (std::size_t pos = haystack.find(needle); pos != std::string_view::npos;
       pos = haystack.find(needle, pos + 1)) {
    const std::size_t end = pos + needle.size();
    const bool starts = pos == 0 || !is_word_char(haystack[pos - 1]);
    const bool ends = end == haystack.size() || !is_word_char(haystack[end]);
    if (starts && ends) return true;
  }
  return false;
}

// Parties and households are compared through this one key, so letter case, accents and runs of
// blanks do not matter.
std::string match_key(std::string_view s) { return text::collapse_blanks(text::fold(text::trim(s))); }

std::string phone_digits(std::string_view phone) {
  std::string digits;
  for (char c : phone) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

struct Household {
  std::string parcel;  // match keys
  std::string head;
  ReminderContact contact;
};

std::vector<Household> households_with_phone(const std::vector<Record>& records) {
  std::vector<Household> out;
  for (const Record& r : records) {
    // Training and example households are never used as contacts.
    if (flag(r, "est_formation") || flag(r, "est_exemple")) continue;
    const std::string phone = trimmed_text(r, kPhone);
    // A phone with no digit at all is treated as absent.
    if (phone_digits(phone).empty()) continue;
    const std::string head = trimmed_text(r, kHead);
    const std::string parcel = trimmed_text(r, kParcel);
    out.push_back({.parcel = match_key(parcel),
                   .head = match_key(head),
                   .contact = {.nom = head.empty() ? parcel : head, .telephone = phone}});
  }
  return out;
}

// The one household the text names; none when it names none, or several
// with different numbers (the message then goes without a number).
std::optional<ReminderContact> contact_named(std::string_view party,
                                             const std::vector<Household>& households) {
  const std::string key = match_key(party);
  std::optional<ReminderContact> found;
  for (const Household& h : households) {
    if (!names(key, h.parcel) && !names(key, h.head)) continue;
    // Two matches sharing the same digits, whatever their formatting, are not a conflict; the
    // first one found is kept.
    if (found && phone_digits(found->telephone) != phone_digits(h.contact.telephone)) {
      return std::nullopt;
    }
    if (!found) found = h.contact;
  }
  return found;
}

std::string joined_list(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Items join as "a, b et c"; a single item stands alone.
    if (i > 0) out += i + 1 == items.size() ? " et " : ", ";
    out += items[i];
  }
  return out;
}

std::string months_clause(const std::vector<std::string>& months) {
  if (months.empty()) return {};
  if (months.size() == 1) {
    const char first = months.front().front();
    // Months come from month_of in lowercase, so a and o mark the names starting with a vowel.
    const bool elided = first == 'a' || first == 'o';  // avril, août, octobre
    return std::string(elided ? " pour le mois d'" : " pour le mois de ") + months.front();
  }
  return " pour les mois suivants : " + joined_list(months);
}

std::string lowercase_first(std::string s) {
  // Only an ASCII capital is lowered; an accented capital stays.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

struct Group {
  ReminderLine line;
  // ISO text, so plain string comparison orders these dates.
  std::string oldest_iso;
  std::vector<std::string> month_keys;  // "AAAA-MM"
};

}  // namespace

std::string month_of(std::string_view date) {
  const std::string iso = iso_date(Value(std::string(date)));
  if (iso.empty()) return {};
  // iso_date has validated the month, so the index 0 to 11 is in range for at().
  const int month = std::stoi(iso.substr(5, 2));
  return std::string(kMonths.at(static_cast<std::size_t>(month - 1))) + " " + iso.substr(0, 4);
}

std::string reminder_message(const ReminderLine& line, const ReminderSender& sender,
                             std::string_view currency) {
  // All records without a party share the placeholder name, so this test recognises that group.
  const bool unnamed = line.tiers == kUnnamedParty;
  std::string m = unnamed ? "Bonjour," : "Bonjour " + line.tiers + ",";
  m += "\n\nSauf erreur de notre part, il reste à régler à " + sender.organisation +
       " la somme de " + format_amount(line.total, currency) + " (" +
       lowercase_first(amount_in_words(line.total, currency)) + ")" + months_clause(line.mois) +
       ".";
  if (!line.references.empty()) m += "\nRéf. : " + joined_list(line.references) + ".";
  m +=
      "\n\nMerci de régulariser auprès du trésorier dès que possible. Si c'est déjà fait, merci "
      "de ne pas tenir compte de ce message.\n\n";
  // A blank function falls back to the default title; the signatory is added only when not blank.
  const std::string_view function =
      text::trim(sender.fonction).empty() ? kDefaultFunction : text::trim(sender.fonction);
  m += std::string(function);
  if (!text::trim(sender.signataire).empty()) m += ", " + std::string(text::trim(sender.signataire));
  m += "\n" + sender.organisation;
  return m;
}

DuesReminders dues_reminders(const std::vector<Record>& dues, const std::vector<Record>& households,
                             const ReminderSender& sender, std::string_view currency) {
  // Both amount fields must exist in module 5, as the pointers from field() are dereferenced
  // directly.
  const ModuleDef& module = module_by_id(kDuesModule);
  const FieldDef& called = *module.field(kCalled);
  const FieldDef& paid = *module.field(kPaid);
  const std::vector<Household> contacts = households_with_phone(households);

  DuesReminders out;
  std::map<std::string, Group> groups;  // by match key of the party
  std::vector<std::string> order;       // first appearance, for equal debts
  for (const Record& r : dues) {
    if (flag(r, "est_formation") || flag(r, "est_exemple")) continue;
    if (one_of(r.get(kHeading), kSpendingHeadings) || one_of(r.get("statut"), kLeftOutStatuses)) {
      continue;
    }
    const Amount whole = read_amount(called, r.get(kCalled));
    const Amount part = read_amount(paid, r.get(kPaid));
    // The record is set aside with the called amount's error taken first, under its receipt code
    // or, failing that, its id.
    if (!whole.error.empty() || !part.error.empty()) {
      std::string reference = trimmed_text(r, kReceipt);
      if (reference.empty()) reference = trimmed_text(r, "id");
      out.ecartes.push_back(
          {.reference = reference, .raison = whole.error.empty() ? part.error : whole.error});
      continue;
    }
    const double owed = whole.value - part.value;
    // Fully paid or overpaid records produce no line.
    if (owed <= 0) continue;

    const std::string party = trimmed_text(r, kParty);
    const std::string key = match_key(party);
    // try_emplace creates the group on first sight only; the party's spelling in that first record
    // becomes the line's name, and all empty parties fall into one placeholder group.
    auto [it, fresh] = groups.try_emplace(key);
    Group& g = it->second;
    if (fresh) {
      g.line.tiers = party.empty() ? std::string(kUnnamedParty) : text::collapse_blanks(party);
      order.push_back(key);
    }
    g.line.total += owed;
    g.line.dossiers += 1;
    if (const std::string ref = trimmed_text(r, kReceipt); !ref.empty()) {
      g.line.references.push_back(ref);
    }
    if (const std::string iso = iso_date(r.get(kDate)); !iso.empty()) {
      // Fixed-width ISO text compares like dates, so the string minimum is the oldest date.
      if (g.oldest_iso.empty() || iso < g.oldest_iso) g.oldest_iso = iso;
      const std::string month = iso.substr(0, 7);
      if (std::find(g.month_keys.begin(), g.month_keys.end(), month) == g.month_keys.end()) {
        g.month_keys.push_back(month);
      }
    }
  }

  for (std::size_t i = 0; i < order.size(); ++i) {
    Group& g = groups.at(order[i]);
    // Sorting AAAA-MM keys as text puts them in calendar order; -01 is added so month_of receives
    // a full date.
    std::sort(g.month_keys.begin(), g.month_keys.end());
    for (const std::string& k : g.month_keys) g.line.mois.push_back(month_of(k + "-01"));
    if (!g.oldest_iso.empty()) g.line.date_ancienne = iso_to_display(g.oldest_iso);
    // The placeholder group gets no contact lookup.
    if (g.line.tiers != kUnnamedParty) g.line.contact = contact_named(g.line.tiers, contacts);
    g.line.message = reminder_message(g.line, sender, currency);
    // Totals include every group, with or without a contact.
    out.total += g.line.total;
    out.dossiers += g.line.dossiers;
  }
  // Largest debt first; then the oldest, then the first met.
  std::vector<std::size_t> ranks(order.size());
  for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = i;
  std::stable_sort(ranks.begin(), ranks.end(), [&](std::size_t a, std::size_t b) {
    const Group& ga = groups.at(order[a]);
    const Group& gb = groups.at(order[b]);
    if (ga.line.total != gb.line.total) return ga.line.total > gb.line.total;
    // A dated group ranks before an undated one; between two undated groups neither is less, so
    // stable_sort keeps first appearance.
    if (ga.oldest_iso.empty() != gb.oldest_iso.empty()) return gb.oldest_iso.empty();
    return ga.oldest_iso < gb.oldest_iso;
  });
  // Lines are moved out of the map, which is not used afterwards.
  for (std::size_t i : ranks) out.lignes.push_back(std::move(groups.at(order[i]).line));
  return out;
}

}  // namespace solvane::modules
