// Amounts and other numbers as the registers show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::modules {

inline constexpr std::string_view kDefaultCurrency = "FCFA";

// Reads a typed number: blanks (including no-break spaces) removed, the first
// comma taken as the decimal point. Empty text reads 0; unreadable text nothing.
std::optional<double> read_number(std::string_view text);

// "25 000 FCFA": rounded half up, grouped by three with plain spaces.
std::string format_amount(double value, std::string_view currency = kDefaultCurrency);
// Whether a field holds money, by its key and type.
bool is_amount_field(std::string_view key, std::string_view type);
// Whether a field holds kilometres, by its key and label.
bool is_kilometre_field(std::string_view key, std::string_view label);
// Whether a field holds a percentage, by its key and label.
bool is_percentage_field(std::string_view key, std::string_view label);

// How a field's values are shown; worked out once per column of a list.
enum class DisplayKind { Amount, Kilometre, Percentage, WholeNumber, DecimalNumber, Text };
DisplayKind display_kind(const FieldDef& field);

// The text shown for a value in lists, cards and documents.
std::string display_value(DisplayKind kind, const Value& value,
                          std::string_view currency = kDefaultCurrency);
std::string display_value(const FieldDef& field, const Value& value,
                          std::string_view currency = kDefaultCurrency);

// "Cinquante-six mille francs CFA".
std::string amount_in_words(double value, std::string_view currency = kDefaultCurrency);
// The French words of a whole number ("quatre-vingts", "moins deux").
std::string number_in_words(double value);

}  // namespace solvane::modules
