// The table of operations exported to JavaScript and to the command line.
// Each entry decodes its positional arguments, calls the plain C++ rule and
// encodes the result; no exception leaves `call_json`.
#include "solvane/api.hpp"

#include <functional>
#include <utility>

#include "api/json_codec.hpp"
#include "solvane/accounts/qr.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/modules/dates.hpp"
#include "solvane/modules/wording.hpp"

namespace solvane {
namespace {

using api::arg;
using api::array_arg;
using api::bool_arg;
using api::number_arg;
using api::object_arg;
using api::text_arg;
using Operation = std::function<Json(const Json& args)>;

constexpr int kDefaultQrSize = 220;

std::string currency_arg(const Json& args, std::size_t i) {
  const std::string c = text_arg(args, i, modules::kDefaultCurrency);
  return c.empty() ? std::string(modules::kDefaultCurrency) : c;
}

// A value that stands for a number: numbers as they are, texts read the
// French way, anything else (or unreadable text) 0.
double loose_number_arg(const Json& args, std::size_t i) {
  return value_as_number(api::value_from_json(arg(args, i))).value_or(0.0);
}

Json date_check_to_json(const modules::DateCheck& c) {
  Json j{{"valide", c.valid}};
  if (c.valid && !c.iso.empty()) j["iso"] = c.iso;
  if (!c.valid) j["message"] = c.erreur;
  return j;
}

std::vector<modules::FieldDef> fields_arg(const Json& args, std::size_t i) {
  std::vector<modules::FieldDef> fields;
  for (const Json& f : array_arg(args, i)) fields.push_back(api::field_from_json(f));
  return fields;
}

std::vector<Record> records_arg(const Json& args, std::size_t i) {
  std::vector<Record> records;
  for (const Json& r : array_arg(args, i)) records.push_back(api::record_from_json(r));
  return records;
}

const modules::ModuleDef& module_arg(const Json& args, std::size_t i) {
  return modules::module_by_id(text_arg(args, i));
}

const std::vector<std::pair<std::string_view, Operation>>& operations() {
  static const std::vector<std::pair<std::string_view, Operation>> kOperations = {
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
         return Json(modules::display_value(api::field_from_json(object_arg(a, 0)),
                                            api::value_from_json(arg(a, 1)), currency_arg(a, 2)));
       }},
      // One call per table: the display texts of every row, for the fields given.
      {"display_rows",
       [](const Json& a) {
         const auto fields = fields_arg(a, 0);
         std::vector<modules::DisplayKind> kinds;
         for (const auto& f : fields) kinds.push_back(modules::display_kind(f));
         const std::string currency = currency_arg(a, 2);
         Json rows = Json::array();
         for (const Json& r : array_arg(a, 1)) {
           if (!r.is_object()) throw api::BadArgument("Un enregistrement doit être un objet JSON.");
           Json row = Json::array();
           for (std::size_t i = 0; i < fields.size(); ++i) {
             const auto it = r.find(fields[i].cle);
             row.push_back(modules::display_value(
                 kinds[i], it == r.end() ? Value() : api::value_from_json(*it), currency));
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
         return api::label_to_json(
             modules::optimise_label(api::field_from_json(object_arg(a, 0)), currency_arg(a, 1)));
       }},
      {"optimise_labels",
       [](const Json& a) {
         Json out = Json::object();
         for (const auto& l : modules::optimise_labels(fields_arg(a, 0), currency_arg(a, 1))) {
           out[l.cle] = api::label_to_json(l);
         }
         return out;
       }},
      // QR code of an invitation link
      {"encode_qr_svg",
       [](const Json& a) {
         return Json(accounts::encode_qr_svg(text_arg(a, 0),
                                             static_cast<int>(number_arg(a, 1, kDefaultQrSize))));
       }},
      // Catalogue
      {"catalogue",
       [](const Json&) {
         Json out = Json::array();
         for (const auto& m : modules::catalogue()) out.push_back(api::module_to_json(m));
         return out;
       }},
      {"module_by_id", [](const Json& a) { return api::module_to_json(module_arg(a, 0)); }},
      {"module_by_table",
       [](const Json& a) {
         const auto* m = modules::module_by_table(text_arg(a, 0));
         return m ? api::module_to_json(*m) : Json(nullptr);
       }},
      {"initial_values",
       [](const Json& a) {
         const auto now_ms = static_cast<long long>(number_arg(a, 1));
         return api::record_to_json(
             modules::initial_values(module_arg(a, 0), now_ms, text_arg(a, 2)));
       }},
      {"computed_values",
       [](const Json& a) {
         // Only computed fields change; every other key comes back untouched.
         const modules::ModuleDef& m = module_arg(a, 0);
         Json values = object_arg(a, 1);
         const Record computed = modules::computed_values(m, api::record_from_json(values));
         for (const auto& f : m.champs) {
           if (f.calcule) values[f.cle] = api::value_to_json(computed.get(f.cle));
         }
         return values;
       }},
      {"kpi_values",
       [](const Json& a) {
         Json out = Json::array();
         for (double v : modules::kpi_values(module_arg(a, 0), records_arg(a, 1))) {
           out.push_back(api::number_to_json(v));
         }
         return out;
       }},
  };
  return kOperations;
}

Json failure(std::string message) { return Json{{"ok", false}, {"erreur", std::move(message)}}; }

}  // namespace

Json call_json(std::string_view name, const Json& args) {
  for (const auto& [op_name, op] : operations()) {
    if (op_name != name) continue;
    if (!args.is_array() && !args.is_null()) {
      return failure("Les arguments doivent être une liste JSON.");
    }
    try {
      return Json{{"ok", true}, {"resultat", op(args)}};
    } catch (const api::BadArgument& e) {
      return failure(e.what());
    } catch (const std::exception&) {
      return failure("L'opération " + std::string(name) + " a échoué sur des arguments invalides.");
    }
  }
  return failure("Opération inconnue : " + std::string(name) + ".");
}

std::string call(std::string_view name, std::string_view args_json) {
  Json args;
  try {
    args = args_json.empty() ? Json::array() : Json::parse(args_json);
  } catch (const std::exception&) {
    return failure("Arguments illisibles : JSON invalide.").dump();
  }
  return call_json(name, args).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> operation_names() {
  std::vector<std::string> names;
  for (const auto& [name, op] : operations()) names.emplace_back(name);
  return names;
}

}  // namespace solvane
