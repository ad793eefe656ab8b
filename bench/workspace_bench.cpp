// Records workspace over a large register: the texts of a 5 000-row list,
// through the rules directly and through the JSON call the front end makes,
// and CSV export and import of the same register.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "solvane/api.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/workspace/csv.hpp"
#include "solvane/workspace/list_rules.hpp"

namespace {

using solvane::Json;
using solvane::Record;
using solvane::modules::catalogue;
using solvane::modules::ModuleDef;
using solvane::workspace::ListLayout;

constexpr int kRecords = 5'000;
constexpr long long kNowMs = 1781234560042;

// 5 000 records of module 5 made from its examples, with ids, codes and amounts varied.
std::vector<Record> large_register(const ModuleDef& m) {
  std::vector<Record> records;
  records.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    Record r = m.exemples[i % m.exemples.size()];
    r.set("id", "0f8c2a4e-5b1d-4c3a-9e7f-" + std::to_string(100000000000 + i));
    r.set("code_quittance", "COT-2026-" + std::to_string(i));
    r.set("montant_verse", 1000.0 * i);
    r.set("est_exemple", false);
    records.push_back(std::move(r));
  }
  return records;
}

const ModuleDef& module5() { return catalogue()[4]; }

void BM_ListView5k(benchmark::State& state) {
  const auto records = large_register(module5());
  const auto layout = state.range(0) != 0 ? ListLayout::Phone : ListLayout::Desktop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        solvane::workspace::list_view(module5(), records, "FCFA", true, layout));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ListView5k)->Arg(0)->Arg(1)->ArgName("telephone")->Unit(benchmark::kMillisecond);

// The whole call as the screen makes it: JSON text in, JSON text out.
void BM_ListViewCall5k(benchmark::State& state) {
  Json records = Json::array();
  for (const Record& r : large_register(module5())) {
    Json j = Json::object();
    for (const auto& [k, v] : r.entries()) {
      if (v.is_number())
        j[k] = v.as_number();
      else if (v.is_bool())
        j[k] = v.as_bool();
      else if (v.is_text())
        j[k] = v.as_text();
    }
    records.push_back(std::move(j));
  }
  const std::string args =
      Json::array({"module5", records, "FCFA", true, state.range(0) != 0}).dump();
  for (auto _ : state) benchmark::DoNotOptimize(solvane::call("list_view", args));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ListViewCall5k)->Arg(0)->Arg(1)->ArgName("telephone")->Unit(benchmark::kMillisecond);

void BM_CsvExport5k(benchmark::State& state) {
  const auto records = large_register(module5());
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = solvane::workspace::csv_export(module5(), records);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes));
}
BENCHMARK(BM_CsvExport5k)->Unit(benchmark::kMillisecond);

void BM_CsvImport5k(benchmark::State& state) {
  const std::string text = solvane::workspace::csv_export(module5(), large_register(module5()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(solvane::workspace::csv_import(module5(), text, kNowMs, "13/12/2026"));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(BM_CsvImport5k)->Unit(benchmark::kMillisecond);

}  // namespace
