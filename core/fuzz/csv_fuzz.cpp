// CSV import of any bytes: cell splitting, header matching, number reading
// and automatic values; then what was imported must survive an export and a
// second import unchanged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "solvane/modules/catalogue.hpp"
#include "solvane/text.hpp"
#include "solvane/workspace/csv.hpp"

namespace {

using solvane::Record;
using solvane::Value;
using solvane::modules::FieldDef;
using solvane::modules::ModuleDef;

// A fixed clock and today's date make automatic values identical on both imports, so the round
// trip can be compared.
constexpr long long kNowMs = 1781234560042;
constexpr std::string_view kToday = "13/12/2026";

// Aborting makes the fuzzer record the input as a crash.
void check(bool condition) {
  if (!condition) std::abort();
}

// Types whose non-empty values must import as finite numbers.
bool is_numeric(const FieldDef& f) {
  return f.type == "entier" || f.type == "decimal" || f.type == "montant" || f.type == "calcule";
}

// Reader invariants: one line number per row, strictly increasing, every cell already trimmed, and
// no row made only of empty cells.
void check_rows(std::string_view text) {
  const auto table = solvane::workspace::read_csv(text);
  check(table.lines.size() == table.rows.size());
  std::size_t previous_line = 0;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    check(!row.empty());
    check(table.lines[r] > previous_line);
    previous_line = table.lines[r];
    bool any = false;
    for (const std::string& cell : row) {
      check(solvane::text::trim(cell) == cell);
      any = any || !cell.empty();
    }
    check(any);  // blank rows are skipped
  }
}

// Null and empty text both count as empty; a number, even 0, does not.
bool is_empty(const Value& v) { return v.is_null() || (v.is_text() && v.as_text().empty()); }

// A record whose fields are all empty is written as a blank row, which is skipped.
bool has_a_value(const ModuleDef& m, const Record& r) {
  for (const FieldDef& f : m.champs) {
    if (!is_empty(r.get(f.cle))) return true;
  }
  return false;
}

// Every imported record starts with est_exemple; computed fields are numbers of at least 0 and
// automatic fields non-empty text, even when the file left them blank.
void check_records(const ModuleDef& m, const std::vector<Record>& records) {
  for (const Record& r : records) {
    check(!r.entries().empty() && r.entries().front().first == "est_exemple");
    for (const FieldDef& f : m.champs) {
      const Value& v = r.get(f.cle);
      if (is_numeric(f) && !is_empty(v)) check(v.is_number() && std::isfinite(v.as_number()));
      if (f.calcule) check(v.is_number() && v.as_number() >= 0);
      if (f.auto_rule) check(v.is_text() && !v.as_text().empty());
    }
  }
}

// What a field holds after going through a file: missing values come back empty.
Value through_a_file(const Value& v) { return v.is_null() ? Value("") : v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks one of the first five modules; the remaining bytes are the CSV text.
  const ModuleDef& m = solvane::modules::catalogue()[data[0] % 5];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  check_rows(text);
  const auto first = solvane::workspace::csv_import(m, text, kNowMs, kToday);
  if (!first.error.empty()) {
    // A failed import must return no records at all.
    check(first.records.empty());
    return 0;
  }
  check_records(m, first.records);

  const auto second = solvane::workspace::csv_import(
      m, solvane::workspace::csv_export(m, first.records), kNowMs, kToday);
  const bool any_valued = std::any_of(first.records.begin(), first.records.end(),
                                      [&](const Record& r) { return has_a_value(m, r); });
  // With every record empty the export holds only blank rows, which the second import skips, so
  // there is nothing to compare.
  if (!any_valued) return 0;
  check(second.error.empty());
  check(second.set_aside.empty());
  // Indexes second.records and advances only on valued records, since empty ones vanish in the
  // round trip.
  std::size_t i = 0;
  for (const Record& before : first.records) {
    if (!has_a_value(m, before)) continue;
    check(i < second.records.size());
    for (const FieldDef& f : m.champs) {
      // A null comes back as empty text; any other value must match exactly.
      check(second.records[i].get(f.cle) == through_a_file(before.get(f.cle)));
    }
    ++i;
  }
  // The second import must add no records of its own.
  check(i == second.records.size());
  return 0;
}
