// Reminders of unpaid dues: the dues records still owing, gathered per
// household or third party, each with the message the treasurer sends them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/value.hpp"

namespace solvane::modules {

// Who signs the reminders, from the organisation profile.
struct ReminderSender {
  std::string organisation;
  std::string fonction;   // "Le Trésorier"
  std::string signataire;  // "M. Jean Nzaba"; may be empty
};

// The household of the register that a line names, when one has a number.
struct ReminderContact {
  std::string nom;        // its head of household, else its parcel number
  std::string telephone;  // as typed in the register
};

struct ReminderLine {
  std::string tiers;  // "Ménage, parcelle ou tiers" as first typed
  double total = 0;
  std::size_t dossiers = 0;
  std::string date_ancienne;       // "JJ/MM/AAAA"; empty when no record has a readable date
  std::vector<std::string> mois;   // "novembre 2026", oldest first
  std::vector<std::string> references;
  std::optional<ReminderContact> contact;
  std::string message;
};

// A record left out because an amount of it cannot be read.
struct SetAsideRecord {
  std::string reference;  // its receipt number, else its id
  std::string raison;     // the form's own message
};

struct DuesReminders {
  std::vector<ReminderLine> lignes;  // largest debt first
  double total = 0;
  std::size_t dossiers = 0;
  std::vector<SetAsideRecord> ecartes;
};

// `dues` are the dues register's records, `households` the household
// register's. Training and example records are left out of both, and so are
// the association's own spending and cancelled records.
DuesReminders dues_reminders(const std::vector<Record>& dues, const std::vector<Record>& households,
                             const ReminderSender& sender, std::string_view currency);

// The French message of one line.
std::string reminder_message(const ReminderLine& line, const ReminderSender& sender,
                             std::string_view currency);

// "novembre 2026" of a "JJ/MM/AAAA" or "AAAA-MM-JJ" date; empty when unreadable.
std::string month_of(std::string_view date);

}  // namespace solvane::modules
