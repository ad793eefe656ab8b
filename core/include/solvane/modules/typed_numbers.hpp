// Numbers as people type them in a form or a spreadsheet, read the way a
// French reader reads them: "1 500", "1.500" and "1,500" are fifteen hundred;
// "1 500,50" has a decimal part, which a whole-number field refuses rather
// than silently dropping or gluing onto the digits.
#pragma once

#include <string>
#include <string_view>

namespace solvane::modules {

enum class NumberReading {
  Number,       // `value` holds it
  Empty,        // nothing typed, or only a sign or a separator
  DecimalPart,  // a whole-number field given decimals
  NotANumber,   // anything else: letters, misplaced separators
};

struct TypedNumber {
  NumberReading reading = NumberReading::Empty;
  double value = 0;
};

// `type` is the field type: "decimal" keeps a decimal part; every other
// numeric type ("entier", "montant") wants a whole number.
TypedNumber read_typed_number(std::string_view type, std::string_view text);

// The form's message for a value that is not a number of its field, or ""
// when it reads as one (or is empty). `libelle` is the field's label.
std::string typed_number_error(std::string_view libelle, NumberReading reading);

}  // namespace solvane::modules
