// The A4 statement of the reminders: one row per household or third party
// still owing, with the totals, as the treasurer files or prints it.
#pragma once

#include <string>
#include <string_view>

#include "solvane/documents/model.hpp"
#include "solvane/modules/dues_reminders.hpp"

namespace solvane::documents {

// Who signs the reminders: the profile's organisation and signatory.
modules::ReminderSender reminder_sender(const Structure& structure);

// "État des relances — <organisation>".
A4Document reminders_document(const modules::DuesReminders& reminders, const Structure& structure,
                              std::string_view currency, std::string_view today,
                              Orientation orientation);

// "Relances-slv-<orientation>.pdf".
std::string reminders_file_name(Orientation orientation);

}  // namespace solvane::documents
