// Rules core throughput: the display texts of a large register and the
// labels of every form.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "solvane/api.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/modules/wording.hpp"

namespace {

using solvane::Json;
using solvane::Record;
using solvane::modules::catalogue;
using solvane::modules::FieldDef;
using solvane::modules::ModuleDef;

// Records per register; also multiplied into the item count reported by both display benchmarks.
constexpr int kRecords = 10'000;

// 10 000 records of module 5 made from its examples, numbers and texts varied.
std::vector<Record> large_register(const ModuleDef& m) {
  std::vector<Record> records;
  records.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    // Examples are cycled by index, so the module needs at least one; the amount then runs from 0
    // to 9 999 000 and every code is distinct.
    Record r = m.exemples[i % m.exemples.size()];
    r.set("montant_verse", 1000.0 * i);
    r.set("code_quittance", "COT-2026-" + std::to_string(i));
    records.push_back(std::move(r));
  }
  return records;
}

// Column keys in column order; later loops dereference each pointer, so every column key must name
// a field of the module.
std::vector<const FieldDef*> column_fields(const ModuleDef& m) {
  std::vector<const FieldDef*> fields;
  for (const auto& key : m.colonnes) fields.push_back(m.field(key));
  return fields;
}

// display_value called directly, each column classified once: 10 000 records x 6 columns.
void BM_DisplayValue10kx6(benchmark::State& state) {
  // The fifth catalogue entry, so the catalogue must hold at least five modules.
  const ModuleDef& m = catalogue()[4];
  const auto records = large_register(m);
  const auto fields = column_fields(m);
  // Classification stays outside the timed loop, so only display_value is measured.
  std::vector<solvane::modules::DisplayKind> kinds;
  for (const FieldDef* f : fields) kinds.push_back(solvane::modules::display_kind(*f));
  for (auto _ : state) {
    // Summing the lengths gives DoNotOptimize a value that depends on every call, so none can be
    // dropped.
    std::size_t chars = 0;
    for (const Record& r : records) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        chars += display_value(kinds[i], r.get(fields[i]->cle), "FCFA").size();
      }
    }
    benchmark::DoNotOptimize(chars);
  }
  // The item count uses a fixed 6 rather than fields.size().
  state.SetItemsProcessed(state.iterations() * kRecords * 6);
}
BENCHMARK(BM_DisplayValue10kx6)->Unit(benchmark::kMillisecond);

// The same through the JSON boundary, as the screens call it: one call per table.
void BM_DisplayRowsCall10kx6(benchmark::State& state) {
  const ModuleDef& m = catalogue()[4];
  Json fields = Json::array();
  for (const FieldDef* f : column_fields(m)) {
    // Each column goes out as only its key, label and type.
    fields.push_back(Json{{"cle", f->cle}, {"libelle", f->libelle}, {"type", f->type}});
  }
  Json records = Json::array();
  for (const Record& r : large_register(m)) {
    Json j = Json::object();
    for (const auto& [k, v] : r.entries()) {
      // Only number and text values are copied into the JSON records; values of any other kind are
      // dropped.
      if (v.is_number())
        j[k] = v.as_number();
      else if (v.is_text())
        j[k] = v.as_text();
    }
    records.push_back(std::move(j));
  }
  // Serialised once, outside the loop, so each iteration times the parsing, the work and the
  // answer together.
  const std::string args = Json::array({fields, records, "FCFA"}).dump();
  for (auto _ : state) {
    benchmark::DoNotOptimize(solvane::call("display_rows", args));
  }
  state.SetItemsProcessed(state.iterations() * kRecords * 6);
  // Bytes reported are the request text per iteration.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}
BENCHMARK(BM_DisplayRowsCall10kx6)->Unit(benchmark::kMillisecond);

void BM_OptimiseLabelsAllModules(benchmark::State& state) {
  for (auto _ : state) {
    for (const ModuleDef& m : catalogue()) {
      // Every module's fields in each iteration, hence the microsecond unit.
      benchmark::DoNotOptimize(solvane::modules::optimise_labels(m.champs, "FCFA"));
    }
  }
}
BENCHMARK(BM_OptimiseLabelsAllModules)->Unit(benchmark::kMicrosecond);

}  // namespace
