/*
 * Checks dues_reminders, reminder_message and month_of against table-driven cases built from small
 * dues and household records. Each test builds Record values with the due, household and with
 * helpers. It then calls dues_reminders with a fixed sender and a currency code and compares the
 * returned lines (party, total, record count, oldest date, references, months, contact) and the
 * set-aside list. The cases pin down several rules: parties typed differently are grouped, lines
 * are ordered by debt and then by date, text amounts are read as the form reads them, some records
 * are left out, and the French reminder has a fixed wording. The catalogue's sample records for
 * one module are also run through to check the lines they yield.
 */
#include "solvane/modules/dues_reminders.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/catalogue.hpp"

namespace solvane::modules {
namespace {

// Shared sender for every call; its organisation, function and signatory make up the closing lines
// of the expected message in MonthsConcernedAndMessage.
const ReminderSender kSender{
    .organisation = "Association Mfilou", .fonction = "Le Trésorier", .signataire = "M. Jean Nzaba"};

// One dues record; `called` and `paid` as stored (number or typed text).
Record due(const std::string& party, Value called, Value paid, const std::string& date,
           const std::string& receipt = "") {
  // Every field a dues record needs is set, including a monthly-dues rubric and a partial-payment
  // status, so a case that must be left out overrides just one field through `with`.
  Record r;
  r.set("code_quittance", receipt);
  r.set("date_versement", date);
  r.set("parcelle_ou_tiers", party);
  r.set("rubrique_caisse", "Cotisation mensuelle propreté/veille");
  // Values are moved in as given, so callers can pass a number, typed text or a boolean and the
  // tests see how each kind is read.
  r.set("montant_attendu", std::move(called));
  r.set("montant_verse", std::move(paid));
  r.set("statut", "Versement partiel");
  return r;
}

// Takes the record by value, so the copy gets the field replaced or added and the caller's record
// is left as it was.
Record with(Record r, const std::string& key, Value v) {
  r.set(key, std::move(v));
  return r;
}

// A register entry with only parcel number, household head and phone, the three fields a dues
// party is matched against to find a contact.
Record household(const std::string& parcel, const std::string& head, const std::string& phone) {
  Record r;
  r.set("num_parcelle", parcel);
  r.set("chef_menage", head);
  r.set("telephone_contact", phone);
  return r;
}

// One expected reminder line: the party as displayed, the amount still owed, how many records were
// folded in, and the oldest date as DD/MM/YYYY, or empty when no date can be read.
struct Expected {
  std::string tiers;
  double total;
  std::size_t dossiers;
  std::string date_ancienne;
};

// Worked examples from the table: 5000 called less 2000 paid plus 2000 unpaid gives 5000 over 2
// records, oldest 05/10/2026; "12 000" less "2.500" gives 9500, plus "1 500,00" with nothing paid
// gives 11000.
TEST(DuesReminders, LinesGroupedTotalledDatedAndOrdered) {
  const struct {
    const char* name;
    std::vector<Record> dues;
    std::vector<Expected> lines;
  } cases[] = {
      {"one party, several records: one line, summed",
       {due("Famille Mabiala", 5000, 2000, "10/11/2026"),
        due("Famille Mabiala", 2000, 0, "05/10/2026")},
       {{"Famille Mabiala", 5000, 2, "05/10/2026"}}},
      {"the same party typed with other case, accents and blanks",
       {due("Maman Odile", 2000, 0, "01/11/2026"), due("  MAMAN  ODÎLE ", 3000, 0, "01/09/2026"),
        due("maman odile", 1000, 500, "")},
       {{"Maman Odile", 5500, 3, "01/09/2026"}}},
      {"largest debt first",
       {due("A", 1000, 0, "01/01/2026"), due("B", 9000, 0, "01/01/2026"),
        due("C", 4000, 0, "01/01/2026")},
       {{"B", 9000, 1, "01/01/2026"}, {"C", 4000, 1, "01/01/2026"}, {"A", 1000, 1, "01/01/2026"}}},
      {"equal debts: the oldest first, a line without a date last",
       {due("Sans date", 2000, 0, ""), due("Récent", 2000, 0, "20/11/2026"),
        due("Ancien", 2000, 0, "2026-03-02")},
       {{"Ancien", 2000, 1, "02/03/2026"},
        {"Récent", 2000, 1, "20/11/2026"},
        {"Sans date", 2000, 1, ""}}},
      {"unreadable or impossible dates give no oldest date",
       {due("Bloc C", 3000, 0, "31/02/2026"), due("Bloc C", 1000, 0, "demain")},
       {{"Bloc C", 4000, 2, ""}}},
      {"a blank party still owes, under its own line",
       {due("", 1500, 0, "02/02/2026"), due("  ", 500, 0, "01/02/2026")},
       {{"Tiers non renseigné", 2000, 2, "01/02/2026"}}},
      {"amounts typed as text read as the form reads them; nothing paid is zero",
       {due("Bloc A", "12 000", "2.500", "01/06/2026"), due("Bloc A", "1 500,00", "", "")},
       {{"Bloc A", 11000, 2, "01/06/2026"}}},
      {"paid up or overpaid: nothing to remind",
       {due("A jour", 2000, 2000, "01/01/2026"), due("Trop payé", 2000, 3000, "01/01/2026")},
       {}},
      {"training, example, spending and cancelled records are left out",
       {with(due("Formation", 2000, 0, "01/01/2026"), "est_formation", true),
        with(due("Exemple", 2000, 0, "01/01/2026"), "est_exemple", true),
        with(due("Veilleurs", 120000, 100000, "01/01/2026"), "rubrique_caisse",
             "Règlement veilleurs & Tricycle"),
        with(due("Quincaillerie", 50000, 0, "01/01/2026"), "rubrique_caisse",
             "Achat outillage & Lampadaires"),
        with(due("Dépense", 9000, 0, "01/01/2026"), "statut", "Dépense approuvée"),
        with(due("Annulé", 9000, 0, "01/01/2026"), "statut", "Annulée"),
        with(due("Réel", 1000, 0, "01/01/2026"), "est_exemple", false)},
       {{"Réel", 1000, 1, "01/01/2026"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DuesReminders r = dues_reminders(c.dues, {}, kSender, "FCFA");
    ASSERT_EQ(r.lignes.size(), c.lines.size());
    // Report totals are recomputed from the expected lines, so a case expecting no line also
    // checks that both totals are zero; every case here must leave nothing set aside.
    double total = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(r.lignes[i].tiers, c.lines[i].tiers);
      EXPECT_EQ(r.lignes[i].total, c.lines[i].total);
      EXPECT_EQ(r.lignes[i].dossiers, c.lines[i].dossiers);
      EXPECT_EQ(r.lignes[i].date_ancienne, c.lines[i].date_ancienne);
      total += c.lines[i].total;
      count += c.lines[i].dossiers;
    }
    EXPECT_EQ(r.total, total);
    EXPECT_EQ(r.dossiers, count);
    EXPECT_TRUE(r.ecartes.empty());
  }
}

// A record whose called or paid amount the form would reject goes to ecartes with its receipt code
// and a French reason, while the other record of the same party is still reminded.
TEST(DuesReminders, AmountsTheFormRefusesSetTheRecordAsideAndSaySo) {
  const struct {
    Value called;
    Value paid;
    const char* raison;
  } cases[] = {
      {"1 500,50", 0, "Le champ « Montant appelé / prévu » n'accepte pas de décimales."},
      {1500.5, 0, "Le champ « Montant appelé / prévu » n'accepte pas de décimales."},
      {2000, "12,5", "Le champ « Somme encaissée/payée » n'accepte pas de décimales."},
      {"deux mille", 0, "Le champ « Montant appelé / prévu » doit contenir un nombre."},
      {true, 0, "Le champ « Montant appelé / prévu » doit contenir un nombre."},
      {2000, -500, "Le champ « Somme encaissée/payée » ne peut pas être négatif."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raison);
    // Two records for one party: the first carries the refused amount, the second a readable 3000
    // owed with nothing paid.
    const DuesReminders r =
        dues_reminders({due("Bloc B", c.called, c.paid, "01/01/2026", "COT-2026-0001"),
                        due("Bloc B", 3000, 0, "01/02/2026", "COT-2026-0002")},
                       {}, kSender, "FCFA");
    ASSERT_EQ(r.ecartes.size(), 1U);
    EXPECT_EQ(r.ecartes[0].reference, "COT-2026-0001");
    EXPECT_EQ(r.ecartes[0].raison, c.raison);
    // The readable record is still reminded, alone.
    ASSERT_EQ(r.lignes.size(), 1U);
    EXPECT_EQ(r.lignes[0].total, 3000);
    EXPECT_EQ(r.lignes[0].references, std::vector<std::string>{"COT-2026-0002"});
  }
}

// Three records of one party across two months, one typed in lower case, add up to 2000 + 2000 +
// 500 = 4500.
TEST(DuesReminders, MonthsConcernedAndMessage) {
  const DuesReminders r = dues_reminders(
      {due("Famille Mabiala", 2000, 0, "28/11/2026", "COT-SLV-201"),
       due("famille mabiala", 2000, 0, "03/10/2026", "COT-SLV-202"),
       due("Famille Mabiala", 500, 0, "15/11/2026", "COT-SLV-203")},
      {}, kSender, "FCFA");
  ASSERT_EQ(r.lignes.size(), 1U);
  const ReminderLine& l = r.lignes[0];
  // Months come out in calendar order even though the records are listed newest first.
  EXPECT_EQ(l.mois, (std::vector<std::string>{"octobre 2026", "novembre 2026"}));
  // The amount is printed with a space as thousands separator and again in words, lists are joined
  // with commas and a final « et », and every receipt reference is quoted.
  EXPECT_EQ(l.message,
            "Bonjour Famille Mabiala,\n\n"
            "Sauf erreur de notre part, il reste à régler à Association Mfilou la somme de "
            "4 500 FCFA (quatre mille cinq cents francs CFA) pour les mois suivants : "
            "octobre 2026 et novembre 2026.\n"
            "Réf. : COT-SLV-201, COT-SLV-202 et COT-SLV-203.\n\n"
            "Merci de régulariser auprès du trésorier dès que possible. Si c'est déjà fait, "
            "merci de ne pas tenir compte de ce message.\n\n"
            "Le Trésorier, M. Jean Nzaba\nAssociation Mfilou");
}

// Calls reminder_message directly on hand-built lines and looks for one fragment each. The
// fragments cover singular wording for a total of 1, the name of another currency, the elision
// before a month starting with a vowel, no month clause when mois is empty, a bare greeting for
// the placeholder party, and a default function when the sender gives only an organisation.
TEST(DuesReminders, MessageWordingCases) {
  ReminderLine line{.tiers = "Bloc A", .total = 1, .mois = {"août 2026"}};
  const struct {
    ReminderLine line;
    ReminderSender sender;
    const char* currency;
    const char* contains;
  } cases[] = {
      {line, kSender, "FCFA", "la somme de 1 FCFA (un franc CFA) pour le mois d'août 2026."},
      {{.tiers = "Bloc A", .total = 2000, .mois = {"mai 2026"}}, kSender, "CDF",
       "2 000 CDF (deux mille francs congolais) pour le mois de mai 2026."},
      {{.tiers = "Bloc A", .total = 2000}, kSender, "FCFA", "(deux mille francs CFA).\n\nMerci"},
      {{.tiers = "Tiers non renseigné", .total = 2000}, kSender, "FCFA", "Bonjour,\n\nSauf"},
      {line, {.organisation = "Quartier Est"}, "FCFA", "\n\nLe Responsable\nQuartier Est"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contains);
    // The whole message is streamed on failure so the full text can be read next to the missing
    // fragment.
    EXPECT_NE(reminder_message(c.line, c.sender, c.currency).find(c.contains), std::string::npos)
        << reminder_message(c.line, c.sender, c.currency);
  }
}

// A party finds a phone through the parcel number (any case, inside other text, but not inside a
// longer parcel number) or through the head's name (any case, accents optional). No number comes
// back when the head has none, when two households share the name with different numbers, or when
// the household is marked as an example.
TEST(DuesReminders, HouseholdNamedByItsParcelOrHeadGivesTheNumber) {
  const std::vector<Record> register_ = {
      household("PAR-B2-014", "Famille M. Hilaire Mabiala", "+242 06 111 22 33"),
      household("PAR-A1-008", "Alimentation & Dépôt Maman Odile", "+242 05 222 33 44"),
      household("PAR-C3-029", "M. & Mme Didier Loubaki", ""),
      household("PAR-D4-001", "Famille Okemba", "+242 06 444 55 66"),
      household("PAR-D4-002", "Famille Okemba", "+242 06 777 88 99"),
      with(household("PAR-E5-050", "Famille Exemple", "+242 06 000 00 00"), "est_exemple", true),
  };
  const struct {
    const char* party;
    const char* telephone;  // "" : no number
  } cases[] = {
      {"par-b2-014 (Mabiala)", "+242 06 111 22 33"},
      {"Famille M. Hilaire MABIALA", "+242 06 111 22 33"},
      {"Mabiala—PAR-B2-014", "+242 06 111 22 33"},
      {"Dépôt : alimentation & depot maman odile", "+242 05 222 33 44"},
      {"PAR-B2-0145", ""},               // not the same parcel
      {"M. & Mme Didier Loubaki", ""},   // no number in the register
      {"Famille Okemba", ""},            // two households, two numbers
      {"Famille Exemple", ""},           // an example household
      {"Collecte Bloc B", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.party);
    const DuesReminders r =
        dues_reminders({due(c.party, 2000, 0, "01/01/2026")}, register_, kSender, "FCFA");
    ASSERT_EQ(r.lignes.size(), 1U);
    // contact is optional, so an empty expectation means either no contact or a contact without a
    // number.
    EXPECT_EQ(r.lignes[0].contact ? r.lignes[0].contact->telephone : "", c.telephone);
  }
  // A party typed as a bare parcel number also gets the household head's name as the contact name.
  const DuesReminders named =
      dues_reminders({due("PAR-A1-008", 2000, 0, "")}, register_, kSender, "FCFA");
  EXPECT_EQ(named.lignes[0].contact->nom, "Alimentation & Dépôt Maman Odile");
}

TEST(DuesReminders, TheExampleRecordsAsRealRecords) {
  // The catalogue's sample records are passed unchanged; two lines result, largest debt first,
  // 55000 + 4000 = 59000 in all.
  const std::vector<Record> examples = module_by_id("module5").exemples;
  const DuesReminders r = dues_reminders(examples, {}, kSender, "FCFA");
  ASSERT_EQ(r.lignes.size(), 2U);
  EXPECT_EQ(r.lignes[0].tiers, "Souscription Fête de fin d'année des familles");
  EXPECT_EQ(r.lignes[0].total, 55000);
  EXPECT_EQ(r.lignes[0].references, std::vector<std::string>{"COT-SLV-102"});
  EXPECT_EQ(r.lignes[1].tiers, "Collecte groupée Bloc B (28 parcelles sur 30)");
  EXPECT_EQ(r.lignes[1].total, 4000);
  EXPECT_EQ(r.lignes[1].date_ancienne, "28/11/2026");
  EXPECT_EQ(r.total, 59000);
}

// Both DD/MM/YYYY and YYYY-MM-DD are read and give a lower-case French month with the year; an
// impossible day such as 31 April or an empty string gives an empty result.
TEST(DuesReminders, MonthOfADate) {
  EXPECT_EQ(month_of("01/01/2026"), "janvier 2026");
  EXPECT_EQ(month_of("2026-12-31"), "décembre 2026");
  EXPECT_EQ(month_of("31/04/2026"), "");
  EXPECT_EQ(month_of(""), "");
}

}  // namespace
}  // namespace solvane::modules
