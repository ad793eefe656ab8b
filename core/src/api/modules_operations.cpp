// Operations of the module catalogue and the shared text rules: dates,
// amounts, display forms and field labels.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/modules/monthly_series.hpp"
#include "solvane/modules/wording.hpp"

namespace solvane::api {
namespace {

// Builds the reply to a date check. "valide" is always present. "iso" is added only for a valid
// date with a non-empty ISO form, and "message" only for an invalid one, so a reply never carries
// both.
Json date_check_to_json(const modules::DateCheck& c) {
  Json j{{"valide", c.valid}};
  if (c.valid && !c.iso.empty()) j["iso"] = c.iso;
  if (!c.valid) j["message"] = c.erreur;
  return j;
}

}  // namespace

// Builds this area's operations in a local table, then moves each name and handler onto the end of
// the shared table in the order listed here. The names are string literals, so the string views
// stored in the table stay valid.
void add_modules_operations(OperationTable& table) {
  OperationTable ops = {
      // Dates
      {"check_date",
       [](const Json& a) { return date_check_to_json(modules::check_date(text_arg(a, 0))); }},
      {"check_date_partial",
       [](const Json& a) {
         return date_check_to_json(modules::check_date_partial(text_arg(a, 0), bool_arg(a, 1)));
       }},
      {"mask_date", [](const Json& a) { return Json(modules::mask_date(text_arg(a, 0))); }},
      {"iso_to_display",
       [](const Json& a) { return Json(modules::iso_to_display(text_arg(a, 0))); }},
      // Amounts and values
      {"format_amount",
       [](const Json& a) {
         return Json(modules::format_amount(loose_number_arg(a, 0), currency_arg(a, 1)));
       }},
      {"is_amount_field",
       [](const Json& a) {
         return Json(modules::is_amount_field(text_arg(a, 0), text_arg(a, 1)));
       }},
      {"display_value",
       [](const Json& a) {
         return Json(modules::display_value(field_from_json(object_arg(a, 0)),
                                            value_from_json(arg(a, 1)), currency_arg(a, 2)));
       }},
      // One call per table: the display texts of every row, for the fields given.
      {"display_rows",
       [](const Json& a) {
         // The display kind of each field is worked out once, before the rows, so kinds[i] always
         // belongs to fields[i] and each row costs only lookups. With 2 fields and 3 records the
         // answer is 3 arrays of 2 texts each, in field order.
         const auto fields = fields_arg(a, 0);
         std::vector<modules::DisplayKind> kinds;
         for (const auto& f : fields) kinds.push_back(modules::display_kind(f));
         const std::string currency = currency_arg(a, 2);
         Json rows = Json::array();
         for (const Json& r : array_arg(a, 1)) {
           // A single row that is not an object fails the whole call, and no partial table is
           // returned.
           if (!r.is_object()) throw BadArgument("Un enregistrement doit être un objet JSON.");
           Json row = Json::array();
           for (std::size_t i = 0; i < fields.size(); ++i) {
             // A key absent from the record is shown as an empty Value rather than skipped, so
             // every row keeps one text per field.
             const auto it = r.find(fields[i].cle);
             row.push_back(modules::display_value(
                 kinds[i], it == r.end() ? Value() : value_from_json(*it), currency));
           }
           rows.push_back(std::move(row));
         }
         return rows;
       }},
      {"amount_in_words",
       [](const Json& a) {
         return Json(modules::amount_in_words(loose_number_arg(a, 0), currency_arg(a, 1)));
       }},
      // Wording
      {"optimise_label",
       [](const Json& a) {
         return label_to_json(
             modules::optimise_label(field_from_json(object_arg(a, 0)), currency_arg(a, 1)));
       }},
      {"optimise_labels",
       [](const Json& a) {
         Json out = Json::object();
         for (const auto& l : modules::optimise_labels(fields_arg(a, 0), currency_arg(a, 1))) {
           // Labels are keyed by their field key. If two share a key, the later one replaces the
           // earlier.
           out[l.cle] = label_to_json(l);
         }
         return out;
       }},
      // Catalogue
      {"catalogue",
       [](const Json&) {
         Json out = Json::array();
         for (const auto& m : modules::catalogue()) out.push_back(module_to_json(m));
         return out;
       }},
      {"module_by_id", [](const Json& a) { return module_to_json(module_arg(a, 0)); }},
      {"module_by_table",
       [](const Json& a) {
         const auto* m = modules::module_by_table(text_arg(a, 0));
         // An unknown table is answered with JSON null instead of an error.
         return m ? module_to_json(*m) : Json(nullptr);
       }},
      {"initial_values",
       [](const Json& a) {
         // The time arrives as a JSON number, and the cast drops any fraction, so 1.9 becomes 1.
         const auto now_ms = static_cast<long long>(number_arg(a, 1));
         return record_to_json(modules::initial_values(module_arg(a, 0), now_ms, text_arg(a, 2)));
       }},
      {"computed_values",
       [](const Json& a) {
         // Only computed fields change; every other key comes back untouched.
         const modules::ModuleDef& m = module_arg(a, 0);
         // The sent object is copied whole and then overwritten key by key, so keys the module
         // does not define also come back.
         Json values = object_arg(a, 1);
         const Record computed = modules::computed_values(m, record_from_json(values));
         for (const auto& f : m.champs) {
           // Only fields flagged calcule are written back. A computed value for any other key is
           // discarded.
           if (f.calcule) values[f.cle] = value_to_json(computed.get(f.cle));
         }
         return values;
       }},
      {"kpi_values",
       [](const Json& a) {
         Json out = Json::array();
         for (double v : modules::kpi_values(module_arg(a, 0), records_arg(a, 1))) {
           out.push_back(number_to_json(v));
         }
         return out;
       }},
      // The dues module's money per month over the last twelve months, the
      // records chosen as for the key figures.
      {"monthly_dues_series",
       [](const Json& a) {
         // The date is checked before the currency is read. The error calls it argument 2 because
         // argument numbers are counted from 1.
         const std::string today = text_arg(a, 1);
         if (!modules::check_date(today).valid) {
           throw BadArgument("L'argument 2 doit être une date JJ/MM/AAAA.");
         }
         const std::string currency = currency_arg(a, 2);
         // The dues module serves only to look up the two captions. The three record keys are
         // fixed just below.
         const modules::ModuleDef& dues = modules::module_by_id("module5");
         const modules::MonthlyFields fields{
             .date = "date_versement", .called = "montant_attendu", .collected = "montant_verse"};
         const modules::MonthlySeries s = modules::monthly_series(
             modules::figure_records(records_arg(a, 0)), fields, today);
         Json months = Json::array();
         for (const auto& m : s.months) {
           // Each month carries the raw figures and the same figures formatted in the chosen
           // currency, plus its record count.
           months.push_back({{"annee", m.year},
                             {"mois", m.month},
                             {"appele", number_to_json(m.called)},
                             {"encaisse", number_to_json(m.collected)},
                             {"appeleTexte", modules::format_amount(m.called, currency)},
                             {"encaisseTexte", modules::format_amount(m.collected, currency)},
                             {"dossiers", m.records}});
         }
         const auto caption = [&](std::string_view key) {
           // A key missing from the module definition gives an empty caption rather than an error.
           const modules::FieldDef* f = dues.field(key);
           return f == nullptr ? std::string() : f->libelle;
         };
         return Json{{"mois", std::move(months)},
                     {"libelles",
                      {{"appele", caption(fields.called)}, {"encaisse", caption(fields.collected)}}},
                     {"sansDate", s.undated},
                     {"montantsIllisibles", s.unreadable}};
       }},
  };
  for (auto& op : ops) table.push_back(std::move(op));
}

}  // namespace solvane::api
