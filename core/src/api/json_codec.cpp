/*
 * Converts between JSON and the core's values, records, field definitions, modules and labels, and
 * reads positional operation arguments out of a JSON argument array. Every argument getter goes
 * through arg, which answers a shared static null for a missing position or a non-array, so an
 * absent argument and an explicit null are handled alike. The typed getters then fall back,
 * convert or throw BadArgument naming the one-based position. Numbers leaving the core pass
 * through number_to_json, and record and field decoding replace members of unexpected type with
 * empty values or defaults instead of failing.
 */
#include "api/json_codec.hpp"

#include <cmath>

#include "solvane/modules/amounts.hpp"

namespace solvane::api {
namespace {

constexpr double kMaxExactInteger = 9007199254740991.0;  // 2^53 - 1, JavaScript's limit

// A function-local static lets arg return a reference for missing positions without pointing at a
// temporary.
const Json& null_json() {
  static const Json kNull;
  return kNull;
}

// One-based position for error texts: index 0 gives "1".
std::string position(std::size_t i) { return std::to_string(i + 1); }

// Any kind other than Today is written as the code rule with its prefix.
Json auto_to_json(const modules::AutoRule& rule) {
  if (rule.kind == modules::AutoRule::Kind::Today) return Json{{"regle", "date_du_jour"}};
  return Json{{"regle", "code_annee_millisecondes"}, {"prefixe", rule.prefix}};
}

Json kpi_to_json(const modules::KpiDef& k) {
  Json formule;
  switch (k.kind) {
    case modules::KpiDef::Kind::Sum:
      // The sum formula always carries the same excluded status, whatever the definition holds.
      formule = Json{{"regle", "somme"}, {"champ", k.field}, {"statut_exclu", "Annulée"}};
      break;
    case modules::KpiDef::Kind::CountStatus:
      formule = Json{{"regle", "compte_statut"}, {"statut", k.status}};
      break;
    case modules::KpiDef::Kind::CountAll:
      formule = Json{{"regle", "compte"}};
      break;
  }
  return Json{{"libelle", k.libelle}, {"estMontant", k.est_montant}, {"formule", formule}};
}

}  // namespace

// Examples: 3.0 becomes the integer 3, 2.5 stays a double, 1e300 is whole but above the limit so
// it stays a double, and NaN or infinity become JSON null.
Json number_to_json(double d) {
  if (!std::isfinite(d)) return nullptr;
  // Whole values beyond the limit cannot be held exactly by the JavaScript side, so they are left
  // as floating point.
  if (d == std::trunc(d) && std::fabs(d) <= kMaxExactInteger) return static_cast<long long>(d);
  return d;
}

// Only booleans, numbers and strings carry over; null, arrays and objects all become an empty
// Value.
Value value_from_json(const Json& j) {
  if (j.is_boolean()) return {j.get<bool>()};
  if (j.is_number()) return {j.get<double>()};
  if (j.is_string()) return {j.get<std::string>()};
  return {};
}

// An empty value goes out as null, so a record keeps all its keys when written.
Json value_to_json(const Value& v) {
  if (v.is_bool()) return v.as_bool();
  if (v.is_number()) return number_to_json(v.as_number());
  if (v.is_text()) return v.as_text();
  return nullptr;
}

Record record_from_json(const Json& j) {
  if (!j.is_object()) throw BadArgument("Un enregistrement doit être un objet JSON.");
  Record r;
  for (const auto& [key, value] : j.items()) r.set(key, value_from_json(value));
  return r;
}

Json record_to_json(const Record& r) {
  Json j = Json::object();
  for (const auto& [key, value] : r.entries()) j[key] = value_to_json(value);
  return j;
}

// Missing or wrongly typed members read as an empty string or false instead of throwing, so a
// partial definition still decodes.
modules::FieldDef field_from_json(const Json& j) {
  if (!j.is_object()) throw BadArgument("Une définition de champ doit être un objet JSON.");
  auto text = [&](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto flag = [&](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
  };
  modules::FieldDef f{.cle = text("cle"),
                      .libelle = text("libelle"),
                      .type = text("type"),
                      .obligatoire = flag("obligatoire"),
                      .court = flag("court")};
  // Option entries that are not strings are dropped silently.
  if (const auto it = j.find("options"); it != j.end() && it->is_array()) {
    for (const Json& o : *it) {
      if (o.is_string()) f.options.push_back(o.get<std::string>());
    }
  }
  // Any non-null "auto": an object with a non-empty "prefixe" gives the code rule with that
  // prefix, e.g. {"prefixe":"F"}; anything else, such as true or an object without a prefix, gives
  // a default-constructed AutoRule.
  if (const auto it = j.find("auto"); it != j.end() && !it->is_null()) {
    const std::string prefix = it->is_object() ? it->value("prefixe", "") : "";
    f.auto_rule = prefix.empty() ? modules::AutoRule{}
                                 : modules::AutoRule{modules::AutoRule::Kind::Code, prefix};
  }
  // A missing "de" or "moins" becomes an empty key in the compute rule.
  if (const auto it = j.find("calcule"); it != j.end() && it->is_object()) {
    f.calcule = modules::ComputeRule{it->value("de", ""), it->value("moins", "")};
  }
  if (const auto it = j.find("reference"); it != j.end() && it->is_string()) {
    f.reference = it->get<std::string>();
  }
  return f;
}

// Optional members are written only when set, using the same keys field_from_json reads back.
Json field_to_json(const modules::FieldDef& f) {
  Json j{{"cle", f.cle}, {"libelle", f.libelle}, {"type", f.type}};
  if (f.obligatoire) j["obligatoire"] = true;
  if (f.court) j["court"] = true;
  if (!f.options.empty()) j["options"] = f.options;
  if (f.auto_rule) j["auto"] = auto_to_json(*f.auto_rule);
  if (f.calcule) {
    j["calcule"] = Json{{"regle", "difference_positive"},
                        {"de", f.calcule->minuend},
                        {"moins", f.calcule->subtrahend}};
  }
  if (f.reference) j["reference"] = *f.reference;
  return j;
}

// "parametres" is always written as an empty list.
Json module_to_json(const modules::ModuleDef& m) {
  Json champs = Json::array();
  for (const auto& f : m.champs) champs.push_back(field_to_json(f));
  Json indicateurs = Json::array();
  for (const auto& k : m.indicateurs) indicateurs.push_back(kpi_to_json(k));
  Json documents = Json::array();
  for (const auto& d : m.documents) {
    documents.push_back(
        Json{{"id", d.id}, {"nom", d.nom}, {"format", d.format}, {"signable", d.signable}});
  }
  Json exemples = Json::array();
  for (const auto& r : m.exemples) exemples.push_back(record_to_json(r));
  return Json{{"id", m.id},
              {"nom", m.nom},
              {"nomCourt", m.nom_court},
              {"icone", m.icone},
              {"table", m.table},
              {"objetCentral", m.objet_central},
              {"champs", champs},
              {"colonnes", m.colonnes},
              {"triDefaut", Json{{"colonne", m.tri_defaut.colonne}, {"sens", m.tri_defaut.sens}}},
              {"indicateurs", indicateurs},
              {"documents", documents},
              {"parametres", Json::array()},
              {"exemples", exemples},
              {"index", modules::store_indexes(m)}};
}

Json label_to_json(const modules::OptimisedLabel& l) {
  return Json{{"cle", l.cle},
              {"label", l.label},
              {"labelComplet", l.label_complet},
              {"placeholder", l.placeholder},
              {"hint", l.hint},
              {"tooltip", l.tooltip},
              {"largeurEm", number_to_json(l.largeur_em)},
              {"demiLargeur", l.demi_largeur},
              {"tiersLargeur", l.tiers_largeur}};
}

// Out-of-range positions and non-array argument lists both yield the shared null.
const Json& arg(const Json& args, std::size_t i) {
  return args.is_array() && i < args.size() ? args[i] : null_json();
}

// Numbers are accepted and turned to text through value_as_text, so an identifier sent as 12 still
// reads as text.
std::string text_arg(const Json& args, std::size_t i, std::string_view fallback) {
  const Json& a = arg(args, i);
  if (a.is_null()) return std::string(fallback);
  if (a.is_string()) return a.get<std::string>();
  if (a.is_number()) return value_as_text(value_from_json(a));
  throw BadArgument("L'argument " + position(i) + " doit être un texte.");
}

double number_arg(const Json& args, std::size_t i, double fallback) {
  const Json& a = arg(args, i);
  if (a.is_null()) return fallback;
  if (a.is_number()) return a.get<double>();
  throw BadArgument("L'argument " + position(i) + " doit être un nombre.");
}

bool bool_arg(const Json& args, std::size_t i, bool fallback) {
  const Json& a = arg(args, i);
  if (a.is_null()) return fallback;
  if (a.is_boolean()) return a.get<bool>();
  throw BadArgument("L'argument " + position(i) + " doit être vrai ou faux.");
}

const Json& object_arg(const Json& args, std::size_t i) {
  const Json& a = arg(args, i);
  if (!a.is_object()) throw BadArgument("L'argument " + position(i) + " doit être un objet.");
  return a;
}

const Json& array_arg(const Json& args, std::size_t i) {
  const Json& a = arg(args, i);
  if (!a.is_array()) throw BadArgument("L'argument " + position(i) + " doit être une liste.");
  return a;
}

// The extra check covers an explicit empty string, which text_arg alone returns unchanged.
std::string currency_arg(const Json& args, std::size_t i) {
  const std::string c = text_arg(args, i, modules::kDefaultCurrency);
  return c.empty() ? std::string(modules::kDefaultCurrency) : c;
}

// Never throws: null, arrays, objects and unreadable texts all give 0.
double loose_number_arg(const Json& args, std::size_t i) {
  return value_as_number(value_from_json(arg(args, i))).value_or(0.0);
}

std::vector<modules::FieldDef> fields_arg(const Json& args, std::size_t i) {
  std::vector<modules::FieldDef> fields;
  // The first element that is not an object throws, failing the whole argument.
  for (const Json& f : array_arg(args, i)) fields.push_back(field_from_json(f));
  return fields;
}

std::vector<Record> records_arg(const Json& args, std::size_t i) {
  std::vector<Record> records;
  for (const Json& r : array_arg(args, i)) records.push_back(record_from_json(r));
  return records;
}

// The id is read as text, so a numeric id is converted first; the lookup itself is left to
// module_by_id.
const modules::ModuleDef& module_arg(const Json& args, std::size_t i) {
  return modules::module_by_id(text_arg(args, i));
}

}  // namespace solvane::api
