// The five registers, declared as data: fields, columns, sorts, key figures,
// documents and example records. Screens, documents and the store read
// everything module-specific from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/value.hpp"

namespace solvane::modules {

// How a field gets its value in a new record.
struct AutoRule {
  enum class Kind { Today, Code } kind = Kind::Today;
  std::string prefix;  // Code: "ENT", "DOS", ...
};

// How a computed field is derived from the other values of its record.
struct ComputeRule {
  // max(0, minuend - subtrahend), each read as a number (0 when empty).
  std::string minuend;
  std::string subtrahend;
};

struct FieldDef {
  std::string cle;
  std::string libelle;
  std::string type;  // texte, textarea, date, select, statut, entier, montant, calcule, ...
  bool obligatoire = false;
  bool court = false;
  std::vector<std::string> options;
  std::optional<AutoRule> auto_rule;
  std::optional<ComputeRule> calcule;
  std::optional<std::string> reference;  // understood by the workspace, unused by the five modules
};

struct KpiDef {
  enum class Kind { Sum, CountStatus, CountAll };
  std::string libelle;
  bool est_montant = false;
  Kind kind = Kind::CountAll;
  std::string field;   // Sum: the field added up
  std::string status;  // CountStatus: the status counted
};

struct DocumentDef {
  std::string id;
  std::string nom;
  std::string format = "A4";
  bool signable = true;
};

struct SortDef {
  std::string colonne;
  std::string sens;  // "asc" or "desc"
};

struct ModuleDef {
  std::string id;
  std::string nom;
  std::string nom_court;
  std::string icone;
  std::string table;
  std::string objet_central;
  std::vector<FieldDef> champs;
  std::vector<std::string> colonnes;
  SortDef tri_defaut;
  std::vector<KpiDef> indicateurs;
  std::vector<DocumentDef> documents;
  std::vector<Record> exemples;

  [[nodiscard]] const FieldDef* field(std::string_view key) const;
};

// The ordered catalogue: module1 to module5.
const std::vector<ModuleDef>& catalogue();
// The module of that id; an unknown id gives the first module.
const ModuleDef& module_by_id(std::string_view id);
// The module stored in that table, or nullptr when it is not a module table.
const ModuleDef* module_by_table(std::string_view table);

// The key path and secondary indexes of a module table in the store: "id",
// the three system indexes, then the first four columns (no blanks, no repeats).
std::vector<std::string> store_indexes(const ModuleDef& module);

// Values of a new record. `today` is "JJ/MM/AAAA"; codes use its year and the
// last four digits of `now_ms`.
Record initial_values(const ModuleDef& module, long long now_ms, std::string_view today);
// The values with every computed field filled in.
Record computed_values(const ModuleDef& module, Record values);
// One figure per key figure of the module, in order, over `records`.
std::vector<double> kpi_values(const ModuleDef& module, const std::vector<Record>& records);
// The same when `records[i]` stands for `counts[i]` records alike.
std::vector<double> kpi_values(const ModuleDef& module, const std::vector<Record>& records,
                               const std::vector<std::size_t>& counts);

}  // namespace solvane::modules
