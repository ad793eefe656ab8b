// CSV files of a module: the export meant for a spreadsheet, and the import
// of rows as new records, by header cells naming fields by key or label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"
#include "solvane/value.hpp"

namespace solvane::workspace {

inline constexpr std::string_view kCsvMimeType = "text/csv;charset=utf-8";
inline constexpr std::string_view kCsvNoData =
    "Le fichier CSV ne contient aucune donnée à importer.";
inline constexpr std::string_view kCsvUnreadable =
    "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

// ------------------------------------------------------------------ export

// A cell as written: quoted when it holds ";", a double quote, CR or LF.
std::string csv_quote(std::string_view value);
// A stored value as written: numbers in plain decimal notation ("2500.5");
// a text a spreadsheet would run as a formula ("=...", "+...", "-...",
// "@...") gets a leading apostrophe, which the import takes off again.
std::string csv_value(const Value& value);
// The whole file: byte order mark, the labels, one line per record, CR LF
// between lines.
std::string csv_export(const modules::ModuleDef& module, const std::vector<Record>& records);
// "module1-02-12-2026.csv" for today "02/12/2026".
std::string csv_file_name(std::string_view module_id, std::string_view today);
// "<n> ligne(s) CSV exportée(s). " and the file output's own message.
std::string csv_export_message(std::size_t lines, std::string_view output_message,
                               bool output_succeeded);

// ------------------------------------------------------------------ import

struct CsvTable {
  char separator = ';';
  std::vector<std::vector<std::string>> rows;  // rows with a non-blank cell, cells trimmed
  std::vector<std::size_t> lines;              // the file line each row starts on, from 1
};

// A file's bytes as UTF-8 text: UTF-8 as it is, else Windows-1252 (what
// French spreadsheets save); none for UTF-16, binary or damaged UTF-8.
std::optional<std::string> csv_text(std::string_view bytes);
// The rows and cells of a file's text (byte order mark, "sep=" line, LF or CR LF).
CsvTable read_csv(std::string_view text);
// The field each header cell names, by key or label, case ignored.
std::vector<const modules::FieldDef*> match_header(const std::vector<std::string>& header,
                                                   const std::vector<modules::FieldDef>& fields);
// A row left out of the import, and why ("« Montant » n'accepte pas de décimales (12,50)").
struct CsvSetAside {
  std::size_t line = 0;
  std::string reason;
};

struct CsvImport {
  std::vector<Record> records;                      // new records, in file order
  std::vector<std::optional<std::string>> columns;  // field key per header cell
  std::vector<CsvSetAside> set_aside;               // rows with a value that cannot be stored
  std::string error;                                // empty when the file could be read
};

// New records from a file's bytes. Automatic values use `today` and
// `now_ms`, each row one millisecond after the one before.
CsvImport csv_import(const modules::ModuleDef& module, std::string_view bytes, long long now_ms,
                     std::string_view today);
// "<k> ligne(s) importée(s) depuis le fichier CSV.", then the rows set
// aside: how many, and the line and reason of the first three.
std::string csv_import_message(std::size_t saved, const std::vector<CsvSetAside>& set_aside = {});

}  // namespace solvane::workspace
