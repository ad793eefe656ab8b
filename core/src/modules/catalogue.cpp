/*
 * Serves the module definitions held in a catalogue that is built once on first use, and derives
 * the data that records need from them. New records get defaults from each field's type or
 * automatic rule. Computed fields are refilled from their two operand fields, and indicator
 * figures are summed or counted over a list of records with optional per-record weights.
 * build_catalogue passes its example records through computed_values before the catalogue is
 * cached.
 */
#include "solvane/modules/catalogue.hpp"

#include <algorithm>
#include <cstdio>

#include "modules/catalogue_data.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/modules/typed_numbers.hpp"

namespace solvane::modules {
namespace {

// A record's status that keeps it out of every sum.
constexpr std::string_view kCancelledStatus = "Annulée";
// Only this many leading list columns become store indexes, on top of the fixed ones.
constexpr std::size_t kIndexedColumns = 4;

// Missing or unreadable values count as 0 in sums and subtractions.
double number_or_zero(const Value& v) { return value_as_number(v).value_or(0.0); }

// Four-digit year of a "JJ/MM/AAAA" date, else the UTC year of the instant.
std::string code_year(std::string_view today, long long now_ms) {
  // The year is taken as the last four characters of a valid "JJ/MM/AAAA" date.
  if (check_date(today).valid) return std::string(today.substr(today.size() - 4));
  // Subtracting 86 399 999 turns C++ truncating division into floor division for instants before
  // the epoch, so now_ms = -1 gives day -1, in 1969, not day 0.
  const long long days = (now_ms >= 0 ? now_ms : now_ms - 86'399'999) / 86'400'000;
  return std::to_string(civil_from_days(days).year);
}

std::string automatic_code(const AutoRule& rule, std::string_view today, long long now_ms) {
  // The double modulo keeps the result in 0..9999 even for negative now_ms. The code ends with the
  // last four digits of the millisecond instant, e.g. prefix "ENT", today "07/11/2026" and now_ms
  // 1234567 give "ENT-2026-4567".
  const long long last4 = ((now_ms % 10000) + 10000) % 10000;
  char digits[8];
  // "%04lld" zero-pads to four digits, so 42 gives "0042"; eight bytes hold them and the
  // terminator.
  static_cast<void>(std::snprintf(digits, sizeof digits, "%04lld", last4));
  return rule.prefix + "-" + code_year(today, now_ms) + "-" + digits;
}

}  // namespace

// Linear search by key; nullptr when absent. The pointer stays valid while the module does, and
// for catalogue modules that is the whole program.
const FieldDef* ModuleDef::field(std::string_view key) const {
  for (const FieldDef& f : champs) {
    if (f.cle == key) return &f;
  }
  return nullptr;
}

const std::vector<ModuleDef>& catalogue() {
  // A function-local static is built once, on first call, and C++ makes that initialisation
  // thread-safe.
  static const std::vector<ModuleDef> kCatalogue = build_catalogue();
  return kCatalogue;
}

const ModuleDef& module_by_id(std::string_view id) {
  for (const ModuleDef& m : catalogue()) {
    if (m.id == id) return m;
  }
  // An unknown id returns the first module rather than failing.
  return catalogue().front();
}

const ModuleDef* module_by_table(std::string_view table) {
  for (const ModuleDef& m : catalogue()) {
    if (m.table == table) return &m;
  }
  return nullptr;
}

std::vector<std::string> store_indexes(const ModuleDef& module) {
  // The four fixed keys always come first. Listed columns follow in order, skipping empty keys and
  // any already present, so module1 adds num_parcelle, chef_menage, bloc_ruelle and
  // profil_resident.
  std::vector<std::string> keys = {"id", "cree_le", "est_exemple", "est_formation"};
  const auto n = std::min(kIndexedColumns, module.colonnes.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& key = module.colonnes[i];
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

Record initial_values(const ModuleDef& module, long long now_ms, std::string_view today) {
  Record r;
  for (const FieldDef& f : module.champs) {
    // An automatic rule is checked before the type, so date fields built with a Today rule take
    // this branch.
    if (f.auto_rule) {
      r.set(f.cle, f.auto_rule->kind == AutoRule::Kind::Today
                       ? Value(std::string(today))
                       : Value(automatic_code(*f.auto_rule, today, now_ms)));
    } else if (f.type == "date") {
      r.set(f.cle, std::string(today));
    } else if ((f.type == "select" || f.type == "statut") && !f.options.empty()) {
      // Choice fields start on their first option; without options they fall through to empty
      // text.
      r.set(f.cle, f.options.front());
    } else if (f.type == "booleen") {
      r.set(f.cle, true);
    } else {
      r.set(f.cle, "");
    }
  }
  return r;
}

Record computed_values(const ModuleDef& module, Record values) {
  // Typed text is read as its field reads it ("2.500" is 2 500 in an amount);
  // text that is no number of its field (the form says so under it) leaves
  // the result unknown rather than wrong.
  const auto operand = [&](const std::string& key) -> std::optional<double> {
    const Value& v = values.get(key);
    const FieldDef* f = module.field(key);
    // Values that are not text, or keys that name no field, are taken as numbers with 0 for
    // unreadable ones.
    if (f == nullptr || !v.is_text()) return number_or_zero(v);
    const TypedNumber n = read_typed_number(f->type, v.as_text());
    if (n.reading == NumberReading::DecimalPart || n.reading == NumberReading::NotANumber) {
      return std::nullopt;
    }
    return n.value;
  };
  for (const FieldDef& f : module.champs) {
    if (!f.calcule) continue;
    // Fields are handled in form order and values is updated in place, so a computed field may use
    // one computed before it.
    const std::optional<double> whole = operand(f.calcule->minuend);
    const std::optional<double> part = operand(f.calcule->subtrahend);
    // An unknown operand leaves the result blank rather than a wrong figure.
    if (!whole || !part) {
      values.set(f.cle, std::string());
    } else {
      // Clamped at zero: 60 000 expected and 56 000 paid give 4 000, while an overpayment gives 0.
      values.set(f.cle, std::max(0.0, *whole - *part));
    }
  }
  return values;
}

std::vector<double> kpi_values(const ModuleDef& module, const std::vector<Record>& records) {
  // Every record gets weight 1.
  return kpi_values(module, records, std::vector<std::size_t>(records.size(), 1));
}

std::vector<double> kpi_values(const ModuleDef& module, const std::vector<Record>& records,
                               const std::vector<std::size_t>& counts) {
  std::vector<double> out;
  out.reserve(module.indicateurs.size());
  // at() throws std::out_of_range when counts is shorter than records.
  const auto count_of = [&](std::size_t i) { return static_cast<double>(counts.at(i)); };
  for (const KpiDef& k : module.indicateurs) {
    double figure = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Record& r = records[i];
      const Value& status = r.get("statut");
      switch (k.kind) {
        case KpiDef::Kind::Sum:
          // Cancelled records are left out of sums only; count indicators still see them.
          if (status.is_text() && status.as_text() == kCancelledStatus) break;
          // Each record's value is multiplied by its weight, so weight 3 on 2 000 adds 6 000. A
          // blank computed field adds 0.
          figure += count_of(i) * number_or_zero(r.get(k.field));
          break;
        case KpiDef::Kind::CountStatus:
          // The status must equal the option text exactly.
          if (status.is_text() && status.as_text() == k.status) figure += count_of(i);
          break;
        case KpiDef::Kind::CountAll:
          figure += count_of(i);
          break;
      }
    }
    // Figures come out in the same order as module.indicateurs.
    out.push_back(figure);
  }
  return out;
}

}  // namespace solvane::modules
