/*
 * Turns a module's records into a semicolon-separated CSV and reads such files back as new
 * records. Export writes the byte order mark, a header of field labels and one line per record,
 * quoting cells that need it, marking text a spreadsheet would run as a formula and writing
 * numbers in plain notation that reads back exactly. Import decodes with csv_text, splits rows
 * with read_csv, matches the header with match_header and reads each cell by its field's type; a
 * row with a bad cell is set aside with its file line and reason. Kept rows then get their
 * computed fields and, where empty, automatic values.
 */
#include "solvane/workspace/csv.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "solvane/modules/dates.hpp"
#include "solvane/modules/typed_numbers.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

using modules::NumberReading;
using modules::read_typed_number;
using modules::typed_number_error;
using modules::TypedNumber;

using modules::FieldDef;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kFormulaStarts = "=+-@";
constexpr char kFormulaMark = '\'';
// Rows set aside are named one by one up to this many in the final message.
constexpr std::size_t kSetAsideNamed = 3;
constexpr char kExportSeparator = ';';
constexpr std::string_view kExportLineEnd = "\r\n";
// Below this magnitude a whole number is written with all its digits.
constexpr double kWholeNumberLimit = 1e15;
constexpr int kMaxSignificantDigits = 17;  // always enough to read a double back

bool is_numeric_type(std::string_view type) {
  return type == "entier" || type == "decimal" || type == "montant";
}

// Shortest digits that read back as `d`, written without an exponent.
std::string plain_decimal(double d) {
  char buf[64];
  // Tries 1 to 16 significant digits and stops at the first that reads back as d; 0.1 + 0.2 needs
  // all 17, so the loop runs out.
  int precision = 1;
  for (; precision < kMaxSignificantDigits; ++precision) {
    static_cast<void>(std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d));
    if (std::strtod(buf, nullptr) == d) break;
  }
  // Redone for the case where the loop ran out, when buf holds only the 16-digit try.
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d));
  const std::string_view s = buf;
  const std::size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const long exponent = std::strtol(buf + e + 1, nullptr, 10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = d < 0 ? "-" : "";
  // Example: 2500.5 prints as 2.5005e+03, giving digits 25005 and point 4, so 2500.5; 1e-7 gives
  // point -6, so six zeros after "0."; 1e20 gives digit 1 and twenty zeros.
  const long point = exponent + 1;  // digits before the decimal point
  const auto count = static_cast<long>(digits.size());
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    out += digits + std::string(static_cast<std::size_t>(point - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

// Spreadsheets run a cell that starts like a formula; an apostrophe in
// front keeps it text. A lone sign, and numbers, are never formulas.
bool looks_like_formula(std::string_view s) {
  if (s.empty() || kFormulaStarts.find(s[0]) == std::string_view::npos) return false;
  // A Number or Empty reading is no formula: "-5" stays as it is, while "-2+3" is no number and
  // gets the mark.
  const NumberReading r = read_typed_number("decimal", s).reading;
  return r != NumberReading::Number && r != NumberReading::Empty;
}

// Whether `s` is written with one more leading apostrophe: a formula, or an
// apostrophe before one (so that "'=x" itself comes back as it was).
bool needs_mark(std::string_view s) {
  while (s.starts_with(kFormulaMark)) s.remove_prefix(1);
  return looks_like_formula(s);
}

std::string unmarked(std::string_view cell) {
  // Takes off one apostrophe only where export added one: "''=x" comes back as "'=x", while
  // "'bonjour" keeps its apostrophe because "bonjour" needs no mark.
  if (cell.starts_with(kFormulaMark) && needs_mark(cell.substr(1))) cell.remove_prefix(1);
  return std::string(cell);
}

std::string with_count(std::size_t n, std::string_view rest) {
  return std::to_string(n) + std::string(rest);
}

}  // namespace

std::string csv_quote(std::string_view value) {
  // Commas need no quoting since the export separator is ';'; inside quotes each quote is doubled,
  // so Dit "Papa" is written "Dit ""Papa""".
  if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_value(const Value& value) {
  if (value.is_number()) {
    const double d = value.as_number();
    if (!std::isfinite(d)) return {};
    // Whole numbers below the limit go through long long, so 2000.0 is written 2000; others go to
    // plain_decimal.
    if (d == std::trunc(d) && std::fabs(d) < kWholeNumberLimit) {
      return std::to_string(static_cast<long long>(d));
    }
    return plain_decimal(d);
  }
  std::string text = value_as_text(value);
  if (value.is_text() && needs_mark(text)) text.insert(text.begin(), kFormulaMark);
  return text;
}

// Columns follow module.champs, headed by labels; a record lacking a field gives an empty cell,
// entries outside champs such as id are left out, and no line end follows the last row.
std::string csv_export(const modules::ModuleDef& module, const std::vector<Record>& records) {
  std::string out(kBom);
  for (std::size_t i = 0; i < module.champs.size(); ++i) {
    if (i > 0) out += kExportSeparator;
    out += csv_quote(module.champs[i].libelle);
  }
  for (const Record& r : records) {
    out += kExportLineEnd;
    for (std::size_t i = 0; i < module.champs.size(); ++i) {
      if (i > 0) out += kExportSeparator;
      out += csv_quote(csv_value(r.get(module.champs[i].cle)));
    }
  }
  return out;
}

std::string csv_file_name(std::string_view module_id, std::string_view today) {
  std::string date(today);
  for (char& c : date) {
    if (c == '/') c = '-';
  }
  return std::string(module_id) + "-" + date + ".csv";
}

std::string csv_export_message(std::size_t lines, std::string_view output_message,
                               bool output_succeeded) {
  if (!output_succeeded) return std::string(output_message);
  return with_count(lines, " ligne(s) CSV exportée(s). ") + std::string(output_message);
}

// One entry per header cell, pointing into fields or null, so fields must outlive the result. Case
// is ignored but accents are not; the first field in order wins, and two columns may name one
// field.
std::vector<const FieldDef*> match_header(const std::vector<std::string>& header,
                                          const std::vector<FieldDef>& fields) {
  std::vector<std::string> keys;
  std::vector<std::string> labels;
  for (const FieldDef& f : fields) {
    keys.push_back(text::to_lower(f.cle));
    labels.push_back(text::to_lower(f.libelle));
  }
  std::vector<const FieldDef*> matched(header.size(), nullptr);
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (header[c].empty()) continue;  // an empty header names nothing
    const std::string cell = text::to_lower(header[c]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (cell == keys[f] || cell == labels[f]) {
        matched[c] = &fields[f];
        break;
      }
    }
  }
  return matched;
}

namespace {

std::string lower_first(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z')
    out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

std::string without_final_stop(std::string_view s) {
  if (s.ends_with('.')) s.remove_suffix(1);
  return std::string(s);
}

// The value a cell gives its field, or why the row cannot be stored.
struct CellValue {
  Value value;
  std::string reason;  // empty when the value is good
};

// A rejected cell gives a null value with a reason; an empty numeric cell gives empty text, so it
// is stored but holds no number.
CellValue read_cell(const FieldDef& f, const std::string& cell) {
  const std::string field = "« " + f.libelle + " »";
  if (is_numeric_type(f.type)) {
    const TypedNumber n = read_typed_number(f.type, cell);
    switch (n.reading) {
      case NumberReading::Number:
        return {Value(n.value), ""};
      case NumberReading::Empty:
        return {Value(std::string()), ""};
      case NumberReading::DecimalPart:
        return {Value(), field + " n'accepte pas de décimales (" + cell + ")"};
      case NumberReading::NotANumber:
        break;
    }
    return {Value(), field + " n'est pas un nombre (" + cell + ")"};
  }
  if (f.type == "date" && !text::trim(cell).empty()) {
    // A spreadsheet's AAAA-MM-JJ is the same date, written as the form writes it.
    const std::string date = modules::iso_to_display(text::trim(cell));
    const modules::DateCheck check = modules::check_date(date);
    if (!check.valid)
      return {Value(), field + " : " + lower_first(without_final_stop(check.erreur))};
    return {Value(date), ""};
  }
  return {Value(unmarked(cell)), ""};
}

}  // namespace

// Sets error and makes no record when the bytes cannot be decoded, when no data row follows the
// header, or when the header names no field; otherwise each data row becomes a record or a
// set-aside entry.
CsvImport csv_import(const modules::ModuleDef& module, std::string_view bytes, long long now_ms,
                     std::string_view today) {
  CsvImport out;
  const std::optional<std::string> text = csv_text(bytes);
  if (!text) {
    out.error = kCsvUnreadable;
    return out;
  }
  const CsvTable table = read_csv(*text);
  if (table.rows.size() < 2) {
    out.error = kCsvNoData;
    return out;
  }
  const std::vector<std::string>& header = table.rows.front();
  const std::vector<const FieldDef*> matched = match_header(header, module.champs);
  // A file naming none of the module's fields would only make empty records.
  if (std::all_of(matched.begin(), matched.end(), [](const FieldDef* f) { return f == nullptr; })) {
    out.error = kCsvUnreadable;
    return out;
  }
  for (const FieldDef* f : matched) {
    out.columns.push_back(f != nullptr ? std::optional<std::string>(f->cle) : std::nullopt);
  }
  const bool has_auto = std::any_of(module.champs.begin(), module.champs.end(),
                                    [](const FieldDef& f) { return f.auto_rule.has_value(); });

  out.records.reserve(table.rows.size() - 1);
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const std::vector<std::string>& cells = table.rows[r];
    Record record;
    record.set("est_exemple", false);
    std::string reason;
    // Cells beyond the header are ignored and a short row leaves later fields unset; reading stops
    // at the first rejected cell.
    for (std::size_t c = 0; c < cells.size() && c < matched.size() && reason.empty(); ++c) {
      const FieldDef* f = matched[c];
      if (f == nullptr) continue;
      CellValue cell = read_cell(*f, cells[c]);
      reason = std::move(cell.reason);
      record.set(f->cle, std::move(cell.value));
    }
    if (!reason.empty()) {
      // The file line where the row starts, counting the sep= line, blank lines and lines inside
      // multiline cells.
      out.set_aside.push_back({table.lines[r], std::move(reason)});
      continue;
    }
    // Rows are taken one millisecond apart, as when saved one after another.
    const auto index = static_cast<long long>(out.records.size());
    // index counts kept rows only, so a set-aside row takes no millisecond; with a clock ending in
    // 0042 the first two references end in 0042 and 0043.
    const Record automatic =
        has_auto ? modules::initial_values(module, now_ms + index, today) : Record();
    for (const FieldDef& f : module.champs) {
      // A computed field is set from the record built so far, whatever the file holds: paying 12
      // 500 against 10 000 gives reste_a_payer 0, not the 999 in the file.
      if (f.calcule) {
        record.set(f.cle, modules::computed_values(module, record).get(f.cle));
        continue;
      }
      if (!f.auto_rule) continue;
      const Value& v = record.get(f.cle);
      // Only a missing or empty value is replaced, so a value from the file wins over the
      // automatic one.
      if (v.is_null() || (v.is_text() && v.as_text().empty())) {
        record.set(f.cle, automatic.get(f.cle));
      }
    }
    out.records.push_back(std::move(record));
  }
  return out;
}

// At most kSetAsideNamed rows are named, in file order; five set aside give three named and "et 2
// autre(s)".
std::string csv_import_message(std::size_t saved, const std::vector<CsvSetAside>& set_aside) {
  std::string out = with_count(saved, " ligne(s) importée(s) depuis le fichier CSV.");
  if (set_aside.empty()) return out;
  out += " " + with_count(set_aside.size(), " ligne(s) écartée(s) : ");
  const std::size_t named = std::min(set_aside.size(), kSetAsideNamed);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) out += " ; ";
    out += "ligne " + std::to_string(set_aside[i].line) + ", " + set_aside[i].reason;
  }
  if (set_aside.size() > named) out += " ; et " + with_count(set_aside.size() - named, " autre(s)");
  return out + ".";
}

}  // namespace solvane::workspace
