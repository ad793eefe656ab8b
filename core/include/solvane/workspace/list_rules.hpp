// What the module screen shows of its listed records: short column headers
// and status words for phones, badge colours, the label of a record, the
// phone columns with their totals row, the count line and the key figures.
// Searching and sorting stay with the screen, which has the platform's
// French collation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::workspace {

// Header of a phone list column: "Réf.", "Date", "Montant", ...
std::string short_header(const modules::FieldDef& field);
// A status in one word for a phone badge: "Réparation", "En cours", ...
std::string short_status(std::string_view status);

enum class BadgeColour { Green, Orange, Red, Grey, Blue };
BadgeColour badge_colour(std::string_view status);
// "vert", "orange", "rouge", "gris", "bleu".
std::string_view badge_colour_name(BadgeColour colour);
// Background of the badge; its text is always white.
std::string_view badge_colour_hex(BadgeColour colour);
inline constexpr std::string_view kBadgeTextHex = "#FFFFFF";

// How a record is named in action sheets, deletion wordings and suggestions.
// With its module, a record that has none of the naming keys is named by the
// first of the module's list columns it fills (module 1: its parcel number)
// before its internal id, which nobody recognises.
std::string record_label(const Record& record, const modules::ModuleDef* module = nullptr);

enum class Alignment { Left, Centre, Right };
std::string_view alignment_name(Alignment alignment);  // "gauche", "centre", "droite"

struct PhoneColumn {
  std::string key;
  std::string header;  // short header
  Alignment alignment = Alignment::Left;
  bool amount = false;
};
// The three or four columns of the phone list, chosen from the list columns.
std::vector<PhoneColumn> phone_columns(const std::vector<modules::FieldDef>& fields,
                                       const std::vector<std::string>& columns);

struct ListCell {
  std::string text;
  std::string tooltip;               // full text where the cell may be cut or shortened
  std::optional<BadgeColour> badge;  // status cells
};

struct ListRow {
  std::string id;
  std::string label;  // record label
  bool example = false;
  std::vector<ListCell> cells;
};

struct ListColumn {
  std::string key;
  std::string header;
  Alignment alignment = Alignment::Left;
  bool amount = false;
};

struct KpiCard {
  std::string libelle;
  std::string value;
};

enum class ListLayout { Desktop, Phone };

// Everything the list view draws from the listed records, in list order.
struct ListView {
  std::string count_line;  // "3 éléments (exemples) · Lecture seule"
  std::vector<KpiCard> kpis;
  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;
  // Phone list only: "Total (n)" then the sum of each amount column.
  std::optional<std::vector<std::string>> totals;
};

ListView list_view(const modules::ModuleDef& module, const std::vector<Record>& listed,
                   std::string_view currency, bool can_write, ListLayout layout);

// The fields the list view reads of a record: exactly these, and any field
// whose name starts with one of the prefixes (record labels). A caller may
// send only these; the view is the same.
struct ListViewFields {
  std::vector<std::string> keys;
  std::vector<std::string> prefixes;
};
ListViewFields list_view_fields(const modules::ModuleDef& module);

// The parts of the list view that follow which records are listed (the row
// texts do not): the screen recomputes only these on each search keystroke.
struct ListSummary {
  std::string count_line;
  std::vector<KpiCard> kpis;
  std::optional<std::vector<std::string>> totals;
};
ListSummary list_summary(const modules::ModuleDef& module, const std::vector<Record>& listed,
                         std::string_view currency, bool can_write, ListLayout layout);
// The same when `distinct[i]` stands for `counts[i]` listed records alike: a
// long list sends each distinct set of summary fields once.
ListSummary list_summary(const modules::ModuleDef& module, const std::vector<Record>& distinct,
                         const std::vector<std::size_t>& counts, std::string_view currency,
                         bool can_write, ListLayout layout);

// The fewer fields the summary reads (the examples flag, the statuses, the key
// figures' fields and the phone list's amounts): what a search keystroke sends.
ListViewFields list_summary_fields(const modules::ModuleDef& module, ListLayout layout);

// "3 éléments", with " (exemples)" and " · Lecture seule" when they apply.
std::string count_line(const std::vector<Record>& listed, bool can_write);

}  // namespace solvane::workspace
