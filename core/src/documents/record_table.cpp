/*
 * Builds a table document from many records of one module. table_columns picks the column keys.
 * Each key is resolved once into a Column that carries its field, type, display kind and amount
 * flag. Those facts then drive the header labels, per-cell alignment from the preferences, cell
 * text, and running sums of amount columns. A totals row is added when there are records and at
 * least one amount column.
 */
#include "solvane/documents/record_table.hpp"

#include <algorithm>
#include <cmath>

#include "solvane/documents/record_card.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/modules/wording.hpp"

namespace solvane::documents {
namespace {

// Holds one resolved column, so the per-cell loop does not look up the field again.
struct Column {
  std::string key;
  const modules::FieldDef* field;  // nullptr for a key that is not a field
  // The type stays empty for a key that is not a field, and resolve_layout receives it that way.
  std::string_view type;
  modules::DisplayKind kind = modules::DisplayKind::Text;
  bool amount = false;
};

// Copies all three layout settings, while alignements keeps only the horizontal one.
CellSetting full_setting(const CellLayout& layout) {
  return CellSetting{.h = layout.h, .v = layout.v, .pad = layout.pad};
}

// Prefers the optimised label, then the field's own label, then the raw key. A matching field
// whose two labels are both empty also yields the key.
std::string column_label(const modules::ModuleDef& module,
                         const std::vector<modules::OptimisedLabel>& labels,
                         const std::string& key) {
  for (std::size_t i = 0; i < module.champs.size(); ++i) {
    if (module.champs[i].cle != key) continue;
    if (!labels[i].label.empty()) return labels[i].label;
    if (!module.champs[i].libelle.empty()) return module.champs[i].libelle;
    break;
  }
  return key;
}

}  // namespace

// Starts from the module's columns. Landscape then adds non-textarea fields not already listed
// until the limit is reached. The final resize also cuts a column list longer than the portrait
// limit of 6.
std::vector<std::string> table_columns(const modules::ModuleDef& module, Orientation orientation) {
  const std::size_t limit = geometry(orientation).max_list_columns;
  std::vector<std::string> keys = module.colonnes;
  if (orientation == Orientation::Landscape) {
    for (const auto& f : module.champs) {
      if (keys.size() >= limit) break;
      if (f.type == "textarea" || std::find(keys.begin(), keys.end(), f.cle) != keys.end())
        continue;
      keys.push_back(f.cle);
    }
  }
  if (keys.size() > limit) keys.resize(limit);
  return keys;
}

A4Document record_table(const modules::ModuleDef& module, const std::vector<Record>& records,
                        const Structure& structure, std::string_view currency,
                        const AlignmentPreferences& prefs, std::string_view today,
                        Orientation orientation, std::string_view title) {
  A4Document doc;
  doc.titre = std::string(title);
  // A reference is set only when the table shows exactly one record.
  if (records.size() == 1) doc.reference = record_reference(module, records.front());
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = true;
  doc.orientation = orientation;
  doc.densite_tableau = prefs.densite_globale;

  const auto labels = modules::optimise_labels(module.champs, currency);
  std::vector<Column> columns;
  for (std::string& key : table_columns(module, orientation)) {
    const modules::FieldDef* f = module.field(key);
    Column c{.key = std::move(key), .field = f};
    if (f != nullptr) {
      c.type = f->type;
      c.kind = modules::display_kind(*f);
      c.amount = modules::is_amount_field(f->cle, f->type);
    }
    columns.push_back(std::move(c));
  }

  for (const Column& c : columns) {
    doc.entetes.push_back(column_label(module, labels, c.key));
    // Headers look up their layout under kHeaderRowId, so header preferences stay apart from
    // record rows.
    const CellLayout header = resolve_layout(prefs, kHeaderRowId, c.key, c.type);
    doc.alignements.push_back(header.h);
    doc.alignements_entetes.push_back(full_setting(header));
  }

  std::vector<double> sums(columns.size(), 0.0);
  doc.lignes.reserve(records.size());
  doc.alignements_cellules.reserve(records.size());
  for (const Record& r : records) {
    // A record's id keys its own alignment preferences; a record without an id uses the text that
    // value_as_text gives.
    const std::string row_id = value_as_text(r.get("id"));
    std::vector<std::string> row;
    std::vector<CellSetting> layouts;
    row.reserve(columns.size());
    layouts.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Column& c = columns[i];
      const Value& v = r.get(c.key);
      // Declared fields are formatted by kind. Other keys show the raw value as text.
      row.push_back(c.field != nullptr ? modules::display_value(c.kind, v, currency)
                                       : value_as_text(v));
      layouts.push_back(full_setting(resolve_layout(prefs, row_id, c.key, c.type)));
      if (c.amount) {
        // A value that does not convert adds 0. A non-finite one is skipped, so a single bad value
        // cannot turn the whole sum into infinity or NaN.
        const double n = value_as_number(v).value_or(0.0);
        if (std::isfinite(n)) sums[i] += n;
      }
    }
    doc.lignes.push_back(std::move(row));
    doc.alignements_cellules.push_back(std::move(layouts));
  }

  const bool has_amount =
      std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.amount; });
  // No records means no totals row, which is why an empty preview sheet shows no totals.
  if (!records.empty() && has_amount) {
    std::vector<std::string> totals;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      totals.push_back(columns[i].amount ? modules::format_amount(sums[i], currency) : "");
    }
    // The label wins the first cell: a total without its caption reads as a record.
    totals.front() = "TOTAL (" + std::to_string(records.size()) + ")";
    doc.ligne_totaux = std::move(totals);
  }
  return doc;
}

}  // namespace solvane::documents
