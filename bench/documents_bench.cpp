// A4 documents: a 1 000-row list of module 5 in landscape (9 columns, every
// cell with its resolved layout), as the C++ model, as JSON, and through the
// call the front end makes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "solvane/api.hpp"
#include "solvane/documents/document_json.hpp"
#include "solvane/documents/record_table.hpp"
#include "solvane/modules/catalogue.hpp"

namespace {

using solvane::Json;
using solvane::Record;
namespace documents = solvane::documents;

// Rows of the list document.
constexpr int kRows = 1'000;

std::vector<Record> list_records() {
  const auto& m = solvane::modules::module_by_id("module5");
  std::vector<Record> records;
  records.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    Record r = m.exemples[i % m.exemples.size()];
    // Ids rec-0 to rec-999, the same form the cell keys built in preferences() use, so those keys
    // match real rows.
    r.set("id", "rec-" + std::to_string(i));
    r.set("montant_verse", 1000.0 * i);
    records.push_back(std::move(r));
  }
  return records;
}

// Some settings, so that lookups find something.
documents::AlignmentPreferences preferences() {
  documents::AlignmentPreferences p;
  // A single column setting: statut aligned left.
  p.colonnes["statut"] = {.h = documents::HAlign::Left};
  // Every tenth row, rec-0, rec-10 up to rec-990, gets a top-aligned montant_verse cell: 100 cell
  // settings.
  for (int i = 0; i < kRows; i += 10) {
    p.cellules[documents::cell_key("rec-" + std::to_string(i), "montant_verse")] = {
        .v = documents::VAlign::Top};
  }
  return p;
}

void BM_ListDocument1000(benchmark::State& state) {
  const auto& m = solvane::modules::module_by_id("module5");
  const auto records = list_records();
  const auto prefs = preferences();
  for (auto _ : state) {
    // Default structure, a fixed date text, landscape and a fixed title, so every iteration builds
    // the same document.
    auto doc = documents::record_table(m, records, documents::Structure{}, "FCFA", prefs,
                                       "20/11/2026", documents::Orientation::Landscape, "État");
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListDocument1000)->Unit(benchmark::kMillisecond);

void BM_ListDocument1000Json(benchmark::State& state) {
  const auto& m = solvane::modules::module_by_id("module5");
  const auto records = list_records();
  const auto prefs = preferences();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto doc =
        documents::record_table(m, records, documents::Structure{}, "FCFA", prefs, "20/11/2026",
                                documents::Orientation::Landscape, "État");
    // Conversion and dump sit inside the loop, so the timing covers building, converting and
    // writing the text.
    bytes = documents::document_to_json(doc).dump().size();
    benchmark::DoNotOptimize(bytes);
  }
  // Size of the last iteration's text, the same in each iteration since the inputs are fixed.
  state.counters["octets_json"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListDocument1000Json)->Unit(benchmark::kMillisecond);

// What the front end pays: JSON text in, JSON text out.
void BM_ListDocument1000Call(benchmark::State& state) {
  Json records = Json::array();
  for (const Record& r : list_records()) {
    Json j = Json::object();
    for (const auto& [key, value] : r.entries()) {
      // Numbers and texts are kept; other kinds of value are left out of the JSON records.
      if (value.is_number()) j[key] = value.as_number();
      if (value.is_text()) j[key] = value.as_text();
    }
    records.push_back(std::move(j));
  }
  // Eight positional arguments built once; the empty object and the null carry none of the
  // settings preferences() builds for the other two runs.
  const std::string args = Json::array({"module5", records, Json::object(), "FCFA", Json(),
                                        "20/11/2026", "landscape", "État"})
                               .dump();
  for (auto _ : state) {
    // Each iteration times parsing, building the document and writing the answer text.
    auto answer = solvane::call("record_table_document", args);
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListDocument1000Call)->Unit(benchmark::kMillisecond);

}  // namespace
