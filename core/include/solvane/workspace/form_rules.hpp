// Rules of the record form: what a number box shows and keeps as the user
// types, and the checks made before a record is saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::workspace {

// What a number box (entier, montant, decimal) shows for its stored value.
std::string number_entry_text(std::string_view type, const Value& value, bool focused);
// The value kept for what was typed: a number, empty text, or the text as
// typed when it is not a number of this field (the form then says why).
Value clean_number_entry(std::string_view type, std::string_view typed);
// Why a number box's value cannot be saved ("Le champ « X » n'accepte pas de
// décimales."), or "" when it can.
std::string number_entry_error(const modules::FieldDef& field, const Value& value);

struct FieldError {
  std::string key;
  std::string message;
};

// One error per failing field, in field order, over the computed values of
// the fields shown.
std::vector<FieldError> validate_record(const std::vector<modules::FieldDef>& shown,
                                        const Record& values);

}  // namespace solvane::workspace
