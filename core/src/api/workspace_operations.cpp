// Operations of the records workspace: list rules, CSV, form rules and layout. Each
// takes a whole list and answers for all of it in one call.
#include <algorithm>
#include <array>

#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/workspace/csv.hpp"
#include "solvane/workspace/form_layout.hpp"
#include "solvane/workspace/form_rules.hpp"
#include "solvane/workspace/list_rules.hpp"

namespace solvane::api {
namespace {

// Whole numbers from 1, one per sent record.
std::vector<std::size_t> counts_arg(const Json& args, std::size_t i, std::size_t expected) {
  // Reads an array that must hold exactly one whole number of at least 1 per record. The loop
  // stops at the first bad entry, so one size check catches both a bad value and a wrong length.
  // For example, [2, 0, 3] stops at 0, leaving 1 count for 3 entries, and throws. An empty array
  // passes only when no records are expected.
  const Json& a = array_arg(args, i);
  std::vector<std::size_t> counts;
  for (const Json& c : a) {
    // The sign is checked as a long long before the value is read as size_t, so -1 cannot wrap
    // into a huge count. A value of 1.5 fails the integer test.
    if (!c.is_number_integer() || c.get<long long>() < 1) break;
    counts.push_back(c.get<std::size_t>());
  }
  if (counts.size() != a.size() || counts.size() != expected) {
    throw BadArgument("L'argument " + std::to_string(i + 1) +
                      " doit être une liste de nombres entiers positifs, un par fiche.");
  }
  return counts;
}

// All five badge colours, walked to send the full name-to-hex map with every list view.
constexpr std::array kAllBadgeColours = {
    workspace::BadgeColour::Green, workspace::BadgeColour::Orange, workspace::BadgeColour::Red,
    workspace::BadgeColour::Grey, workspace::BadgeColour::Blue};

// Whole numbers beyond JavaScript's exact range are clamped, not cast blindly.
constexpr double kMaxWhole = 9007199254740991.0;

long long whole_arg(const Json& args, std::size_t i) {
  const double d = number_arg(args, i);
  // Written as a negated comparison so that NaN, which fails every comparison, also lands here and
  // gives the lower bound.
  if (!(d > -kMaxWhole)) return -static_cast<long long>(kMaxWhole);
  if (!(d < kMaxWhole)) return static_cast<long long>(kMaxWhole);
  return static_cast<long long>(d);
}

// Negative inputs become 0, and 5.7 gives 5.
std::size_t count_arg(const Json& args, std::size_t i) {
  return static_cast<std::size_t>(std::max(0LL, whole_arg(args, i)));
}

// File contents cross as base64 so that the core sees the file's own bytes.
std::string decode_base64(std::string_view in) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // This is only a capacity hint, since padding, whitespace and a short final group change the
  // real size.
  out.reserve(in.size() / 4 * 3);
  unsigned buffer = 0;
  int bits = 0;
  bool padding = false;
  for (const char c : in) {
    if (c == '=') {
      // After the first '=', any further alphabet character is rejected below, so '=' may only end
      // the text.
      padding = true;
      continue;
    }
    if (c == '\n' || c == '\r' || c == ' ') continue;
    // The character's position in the alphabet is its 6-bit value, 0 to 63.
    const std::size_t v = kAlphabet.find(c);
    if (v == std::string_view::npos || padding) {
      throw BadArgument("Le contenu du fichier doit être codé en base64.");
    }
    buffer = (buffer << 6U) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      // Once 8 bits are taken, bits counts what is left below them. Those low bits stay in the
      // buffer for the next byte, and older bits shifted above are masked away by 0xFF.
      bits -= 8;
      out += static_cast<char>((buffer >> static_cast<unsigned>(bits)) & 0xFFU);
    }
  }
  return out;
}

// A badge is sent as its colour name, its background hex and the text hex shared by every badge.
Json badge_to_json(workspace::BadgeColour c) {
  return Json{{"couleur", workspace::badge_colour_name(c)},
              {"fond", workspace::badge_colour_hex(c)},
              {"texte", workspace::kBadgeTextHex}};
}

// Flattens a list view into JSON with French keys, adding the full colour map and the badge text
// colour alongside the rows.
Json list_view_to_json(const workspace::ListView& view) {
  Json colours = Json::object();
  for (const auto c : kAllBadgeColours) {
    colours[std::string(workspace::badge_colour_name(c))] = workspace::badge_colour_hex(c);
  }
  Json kpis = Json::array();
  for (const auto& k : view.kpis) kpis.push_back(Json{{"libelle", k.libelle}, {"valeur", k.value}});
  Json columns = Json::array();
  for (const auto& c : view.columns) {
    columns.push_back(Json{{"cle", c.key},
                           {"entete", c.header},
                           {"alignement", workspace::alignment_name(c.alignment)},
                           {"montant", c.amount}});
  }
  Json rows = Json::array();
  for (const auto& r : view.rows) {
    Json cells = Json::array();
    for (const auto& cell : r.cells) {
      Json j{{"texte", cell.text}};
      // A tooltip is sent only when it is non-empty and differs from the cell text.
      if (!cell.tooltip.empty() && cell.tooltip != cell.text) j["infobulle"] = cell.tooltip;
      if (cell.badge) j["badge"] = workspace::badge_colour_name(*cell.badge);
      cells.push_back(std::move(j));
    }
    rows.push_back(Json{{"id", r.id},
                        {"libelle", r.label},
                        {"exemple", r.example},
                        {"cellules", std::move(cells)}});
  }
  // Totals become JSON null when the view has none.
  return Json{{"compte", view.count_line},
              {"indicateurs", std::move(kpis)},
              {"colonnes", std::move(columns)},
              {"lignes", std::move(rows)},
              {"totaux", view.totals ? Json(*view.totals) : Json(nullptr)},
              {"couleurs", std::move(colours)},
              {"texteBadge", workspace::kBadgeTextHex}};
}

// Sends each field's place in the form plus the fixed pixel sizes. Under champManquant it sends
// the fallback values: Moderate profile, row 0 and the two missing-field percentages.
Json layout_to_json(const std::vector<workspace::FieldLayout>& layout) {
  Json fields = Json::array();
  for (const auto& f : layout) {
    fields.push_back(Json{{"cle", f.key},
                          {"profil", workspace::profile_name(f.profile)},
                          {"poids", f.weight},
                          {"rangee", f.row},
                          {"pourcentage", f.percent},
                          {"largeurTelephone", workspace::phone_width_name(f.phone)}});
  }
  return Json{{"champs", std::move(fields)},
              {"dimensions",
               {{"telephoneSousPx", workspace::kPhoneBelowPx},
                {"rangeesDesPx", workspace::kRowsFromPx},
                {"tiersDesPx", workspace::kThirdFromPx},
                {"gouttierePx", workspace::kGutterPx},
                {"ecartRangeesPx", workspace::kRowGapPx}}},
              {"champManquant",
               {{"profil", workspace::profile_name(workspace::WidthProfile::Moderate)},
                {"rangee", 0},
                {"pourcentage", workspace::kMissingFieldPercent},
                {"pourcentageCreationRapide", workspace::kQuickCreationMissingFieldPercent}}}};
}

Json csv_import_to_json(const workspace::CsvImport& result) {
  Json records = Json::array();
  for (const auto& r : result.records) records.push_back(record_to_json(r));
  Json columns = Json::array();
  // An empty column entry is sent as null, so each column keeps its position.
  for (const auto& c : result.columns) columns.push_back(c ? Json(*c) : Json(nullptr));
  Json set_aside = Json::array();
  for (const auto& row : result.set_aside) {
    set_aside.push_back(Json{{"ligne", row.line}, {"raison", row.reason}});
  }
  Json out{{"enregistrements", std::move(records)},
           {"colonnes", std::move(columns)},
           {"ecartees", std::move(set_aside)}};
  // erreur is added only when the import reported one.
  if (!result.error.empty()) out["erreur"] = result.error;
  return out;
}

}  // namespace

// Builds this area's operations locally, then moves each onto the end of the shared table in the
// order listed.
void add_workspace_operations(OperationTable& table) {
  OperationTable ops = {
      // List rules
      {"short_header",
       [](const Json& a) {
         return Json(workspace::short_header(field_from_json(object_arg(a, 0))));
       }},
      {"short_status", [](const Json& a) { return Json(workspace::short_status(text_arg(a, 0))); }},
      {"badge_colour",
       [](const Json& a) { return badge_to_json(workspace::badge_colour(text_arg(a, 0))); }},
      {"record_label",
       [](const Json& a) {
         return Json(workspace::record_label(record_from_json(object_arg(a, 0))));
       }},
      {"record_labels",
       [](const Json& a) {
         Json out = Json::array();
         for (const Record& r : records_arg(a, 0)) out.push_back(workspace::record_label(r));
         return out;
       }},
      {"phone_columns",
       [](const Json& a) {
         const modules::ModuleDef& m = module_arg(a, 0);
         Json out = Json::array();
         for (const auto& c : workspace::phone_columns(m.champs, m.colonnes)) {
           out.push_back(Json{{"cle", c.key},
                              {"entete", c.header},
                              {"alignement", workspace::alignment_name(c.alignment)},
                              {"montant", c.amount}});
         }
         return out;
       }},
      {"list_view_fields",
       [](const Json& a) {
         const workspace::ListViewFields f = workspace::list_view_fields(module_arg(a, 0));
         return Json{{"cles", f.keys}, {"prefixes", f.prefixes}};
       }},
      {"list_summary_fields",
       [](const Json& a) {
         // A true second argument selects the phone layout, and false selects the desktop layout.
         const auto layout =
             bool_arg(a, 1) ? workspace::ListLayout::Phone : workspace::ListLayout::Desktop;
         const workspace::ListViewFields f =
             workspace::list_summary_fields(module_arg(a, 0), layout);
         return Json{{"cles", f.keys}, {"prefixes", f.prefixes}};
       }},
      {"list_summary",
       [](const Json& a) {
         const auto layout =
             bool_arg(a, 4) ? workspace::ListLayout::Phone : workspace::ListLayout::Desktop;
         // Optional sixth argument: how many listed records each sent record stands for.
         const std::vector<Record> records = records_arg(a, 1);
         // The records are parsed once, before the branch, so their count can check the sixth
         // argument. A null sixth argument takes the overload without counts. Any other value must
         // be one count of at least 1 per record.
         const workspace::ListSummary s =
             arg(a, 5).is_null()
                 ? workspace::list_summary(module_arg(a, 0), records, currency_arg(a, 2),
                                           bool_arg(a, 3, true), layout)
                 : workspace::list_summary(module_arg(a, 0), records, counts_arg(a, 5, records.size()),
                                           currency_arg(a, 2), bool_arg(a, 3, true), layout);
         Json kpis = Json::array();
         for (const auto& k : s.kpis) kpis.push_back(Json{{"libelle", k.libelle}, {"valeur", k.value}});
         return Json{{"compte", s.count_line},
                     {"indicateurs", std::move(kpis)},
                     {"totaux", s.totals ? Json(*s.totals) : Json(nullptr)}};
       }},
      {"list_view",
       [](const Json& a) {
         const auto layout =
             bool_arg(a, 4) ? workspace::ListLayout::Phone : workspace::ListLayout::Desktop;
         return list_view_to_json(workspace::list_view(module_arg(a, 0), records_arg(a, 1),
                                                       currency_arg(a, 2), bool_arg(a, 3, true),
                                                       layout));
       }},
      // CSV
      {"csv_export",
       [](const Json& a) {
         const modules::ModuleDef& m = module_arg(a, 0);
         // Parsed once and used both for the content and for the row count sent as lignes.
         const auto records = records_arg(a, 1);
         // The file name is built from the module id and the third argument.
         return Json{{"nomFichier", workspace::csv_file_name(m.id, text_arg(a, 2))},
                     {"typeMime", workspace::kCsvMimeType},
                     {"contenu", workspace::csv_export(m, records)},
                     {"lignes", records.size()}};
       }},
      {"csv_export_message",
       [](const Json& a) {
         return Json(
             workspace::csv_export_message(count_arg(a, 0), text_arg(a, 1), bool_arg(a, 2, true)));
       }},
      {"csv_import",
       [](const Json& a) {
         // The file arrives as base64 text and is decoded to its raw bytes before parsing. A bad
         // character fails the call before any parsing starts.
         return csv_import_to_json(workspace::csv_import(
             module_arg(a, 0), decode_base64(text_arg(a, 1)), whole_arg(a, 2), text_arg(a, 3)));
       }},
      {"csv_import_message",
       [](const Json& a) {
         std::vector<workspace::CsvSetAside> set_aside;
         // The set-aside rows are optional: with one argument, the message is built from the count
         // alone. Entries that are not objects are skipped. A missing ligne reads as 0 and a
         // missing raison as an empty text.
         if (a.size() > 1) {
           for (const Json& row : array_arg(a, 1)) {
             if (!row.is_object()) continue;
             set_aside.push_back({static_cast<std::size_t>(row.value("ligne", 0)),
                                  row.value("raison", std::string())});
           }
         }
         return Json(workspace::csv_import_message(count_arg(a, 0), set_aside));
       }},
      // Form
      {"number_entry_text",
       [](const Json& a) {
         return Json(workspace::number_entry_text(text_arg(a, 0), value_from_json(arg(a, 1)),
                                                  bool_arg(a, 2)));
       }},
      {"clean_number_entry",
       [](const Json& a) {
         return value_to_json(workspace::clean_number_entry(text_arg(a, 0), text_arg(a, 1)));
       }},
      {"number_entry_error",
       [](const Json& a) {
         return Json(workspace::number_entry_error(field_from_json(object_arg(a, 0)),
                                                   value_from_json(arg(a, 1))));
       }},
      {"validate_record",
       [](const Json& a) {
         // Errors are keyed by field key, so an empty object means no error was reported. A second
         // error for the same key replaces the first.
         Json errors = Json::object();
         for (const auto& e :
              workspace::validate_record(fields_arg(a, 0), record_from_json(object_arg(a, 1)))) {
           errors[e.key] = e.message;
         }
         return errors;
       }},
      {"form_layout",
       [](const Json& a) {
         return layout_to_json(workspace::form_layout(fields_arg(a, 0), currency_arg(a, 1)));
       }},
  };
  for (auto& op : ops) table.push_back(std::move(op));
}

}  // namespace solvane::api
