#include "solvane/workspace/csv.hpp"

#include <gtest/gtest.h>

namespace solvane::workspace {
namespace {

using modules::module_by_id;
using Rows = std::vector<std::vector<std::string>>;

constexpr long long kNowMs = 1781234560042;  // last four digits 0042
constexpr std::string_view kToday = "13/12/2026";

Record record(std::initializer_list<std::pair<const char*, Value>> values) {
  Record r;
  for (const auto& [k, v] : values) r.set(k, v);
  return r;
}

TEST(CsvExport, QuotingAndStoredValues) {
  const std::pair<const char*, const char*> quoted[] = {
      {"plain", "plain"},
      {";", R"(";")"},
      {R"(Dit "Papa")", R"("Dit ""Papa""")"},
      {"l1\nl2", "\"l1\nl2\""},
      {"x\r", "\"x\r\""},
      {"a,b", "a,b"},
      {"", ""},
  };
  for (const auto& [value, expected] : quoted) EXPECT_EQ(csv_quote(value), expected) << value;

  const std::pair<Value, const char*> values[] = {
      {2000, "2000"},
      {2500.5, "2500.5"},
      {-0.1, "-0.1"},
      {0.1 + 0.2, "0.30000000000000004"},  // every digit needed to read it back
      {1e20, "100000000000000000000"},     // plain notation, no exponent
      {1e-7, "0.0000001"},
      {true, "true"},
      {Value(), ""},
      {"07/03/2026", "07/03/2026"},
  };
  for (const auto& [value, expected] : values) EXPECT_EQ(csv_value(value), expected) << expected;
}

TEST(CsvExport, WholeFile) {
  const auto& m1 = module_by_id("module1");
  const std::vector<Record> records = {
      record({{"id", "u1"},
              {"num_parcelle", "P;1"},
              {"chef_menage", "Dit \"Papa\""},
              {"nb_occupants", 6},
              {"cotisation_mensuelle", 2500.5},
              {"statut", "Adhérent à jour"},
              {"observations", "l1\nl2"},
              {"version_enregistrement", 3},
              {"est_exemple", false}}),
      record({{"date_inscription", "10/01/2026"}}),
  };
  EXPECT_EQ(csv_export(m1, records),
            "\xEF\xBB\xBF"
            "N° parcelle / carte;Date d'adhésion;Chef de ménage / Commerce;Bloc / Avenue / Ruelle;"
            "Qualité au quartier;Téléphone / WhatsApp;Personnes parcelle;Forfait mensuel;Statut;"
            "Compétence utile au quartier & notes\r\n"
            "\"P;1\";;\"Dit \"\"Papa\"\"\";;;;6;2500.5;Adhérent à jour;\"l1\nl2\"\r\n"
            ";10/01/2026;;;;;;;;");
  EXPECT_EQ(csv_file_name("module1", "02/12/2026"), "module1-02-12-2026.csv");
  EXPECT_EQ(csv_export_message(3, "Fichier enregistré.", true),
            "3 ligne(s) CSV exportée(s). Fichier enregistré.");
  EXPECT_EQ(csv_export_message(3, "Échec.", false), "Échec.");
}

TEST(ReadCsv, SeparatorLinesQuotesAndBlanks) {
  const struct {
    const char* text;
    char separator;
    Rows rows;
  } cases[] = {
      {"a;b\r\n1;2", ';', {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBF"
       "a,b\n1,2\n",
       ',',
       {{"a", "b"}, {"1", "2"}}},
      // One semicolon anywhere in the first line decides.
      {"a,b;c\n1,2", ';', {{"a,b", "c"}, {"1,2"}}},
      {"\n  \r\na;b\n\n1;2\n \t \n", ';', {{"a", "b"}, {"1", "2"}}},
      {R"("x;y";"say ""hi""")", ';', {{"x;y", R"(say "hi")"}}},
      {"  a  ; \" b \" ", ';', {{"a", "b"}}},
      {"ab\"c;d\"ef;g", ';', {{"abc;def", "g"}}},  // a quote inside a cell opens a quoted part
      {";;\n\"\"", ';', {{"", "", ""}, {""}}},
      {"a;b\r1;2", ';', {{"a", "b\r1", "2"}}},  // a lone CR does not end a line
      // A quoted cell keeps its line breaks.
      {"a;\"l1\r\nl2\n\";b\n1;2", ';', {{"a", "l1\r\nl2", "b"}, {"1", "2"}}},
      // A quote that never closes ends with its line.
      {"a;\"oops\nb;c\n\"\"", ';', {{"a", "oops"}, {"b", "c"}, {""}}},
      {"a;x\"y;z\nb;c", ';', {{"a", "xy;z"}, {"b", "c"}}},
      {"", ',', {}},
      {"\xEF\xBB\xBF", ',', {}},
  };
  for (const auto& c : cases) {
    const CsvTable table = read_csv(c.text);
    EXPECT_EQ(table.separator, c.separator) << c.text;
    EXPECT_EQ(table.rows, c.rows) << c.text;
  }
}

TEST(MatchHeader, KeyOrLabelIgnoringCaseNotAccents) {
  const auto& fields = module_by_id("module1").champs;
  const std::vector<std::string> header = {
      "N° PARCELLE / CARTE", "num_parcelle",   "Numero parcelle", "", "STATUT",
      "DATE D'ADHÉSION",     "date d'adhesion"};
  const char* expected[] = {"num_parcelle", "num_parcelle",     nullptr, nullptr,
                            "statut",       "date_inscription", nullptr};
  const auto matched = match_header(header, fields);
  ASSERT_EQ(matched.size(), header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    EXPECT_EQ(matched[i] ? matched[i]->cle : "-", expected[i] ? expected[i] : "-") << header[i];
  }

  // The first field in field order wins, whether by label or by key.
  const std::vector<modules::FieldDef> clash = {{.cle = "a", .libelle = "b", .type = "texte"},
                                                {.cle = "b", .libelle = "c", .type = "texte"}};
  EXPECT_EQ(match_header({"B"}, clash)[0], &clash[0]);
}

TEST(CsvNumber, FrenchReadingOrZero) {
  const std::pair<const char*, double> cases[] = {
      {"2 000", 2000},
      {"2 000,50", 2000.5},
      {"abc", 0},
      {"", 0},
      {"1\u00A0500\u202F000", 1500000},
      {"-5", -5},
      {"1,2,3", 0},
      {"0x10", 0},
      {"2.5", 2.5},
      {"1e3", 1000},
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(csv_number(cell), expected) << cell;
}

std::string keys_of(const Record& r) {
  std::string keys;
  for (const auto& [k, v] : r.entries()) keys += k + " ";
  return keys;
}

TEST(CsvImport, ExportThenImportGivesTheSameValuesAsNewRecords) {
  const auto& m1 = module_by_id("module1");
  std::vector<Record> records = m1.exemples;
  records.push_back(record({{"id", "u1"},
                            {"num_parcelle", ";"},
                            {"date_inscription", "01/02/2026"},
                            {"chef_menage", "Dit \"Papa\""},
                            {"nb_occupants", 6},
                            {"cotisation_mensuelle", 2500.5},
                            {"observations", "Première ligne\nSeconde ligne"}}));
  const CsvImport result = csv_import(m1, csv_export(m1, records), kNowMs, kToday);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.records.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& got = result.records[i];
    EXPECT_EQ(got.get("est_exemple"), Value(false));
    EXPECT_EQ(got.find("id"), nullptr);  // identifiers are not exported
    for (const auto& f : m1.champs) {
      const Value& sent = records[i].get(f.cle);
      EXPECT_EQ(got.get(f.cle), sent.is_null() ? Value("") : sent) << i << " " << f.cle;
    }
  }
}

TEST(CsvImport, AutomaticAndComputedValues) {
  // Module 2: no reference and no date column, so both are made, one
  // millisecond apart per row.
  const auto& m2 = module_by_id("module2");
  const CsvImport r2 =
      csv_import(m2, "Action de propreté / travaux,voisins mobilisés\nCurage,12\nBalayage,abc",
                 kNowMs, kToday);
  ASSERT_EQ(r2.records.size(), 2u);
  EXPECT_EQ(r2.records[0].get("code_operation_proprete"), Value("ENT-2026-0042"));
  EXPECT_EQ(r2.records[1].get("code_operation_proprete"), Value("ENT-2026-0043"));
  EXPECT_EQ(r2.records[0].get("date_salubrite"), Value("13/12/2026"));
  EXPECT_EQ(r2.records[0].get("habitant_mobilises"), Value(12));
  EXPECT_EQ(r2.records[1].get("habitant_mobilises"), Value(0));
  EXPECT_EQ(keys_of(r2.records[0]),
            "est_exemple intitule_chantier habitant_mobilises code_operation_proprete "
            "date_salubrite ");
  EXPECT_EQ(r2.records[0].find("statut"), nullptr);  // a field with no column stays absent

  // An empty cell in an automatic field's column is filled too.
  const CsvImport blank =
      csv_import(m2, "Réf. journée citoyenne;Statut\n ;En cours", kNowMs, kToday);
  EXPECT_EQ(blank.records[0].get("code_operation_proprete"), Value("ENT-2026-0042"));

  // Module 1 has no automatic parcel number: the row is kept without one.
  const CsvImport r1 =
      csv_import(module_by_id("module1"), "Chef de ménage / Commerce\nAwa", kNowMs, kToday);
  ASSERT_EQ(r1.records.size(), 1u);
  EXPECT_EQ(r1.records[0].find("num_parcelle"), nullptr);
  EXPECT_EQ(r1.records[0].get("date_inscription"), Value("13/12/2026"));

  // Module 5 recomputes what is left to recover, whatever the file says.
  const CsvImport r5 = csv_import(module_by_id("module5"),
                                  "montant_attendu;montant_verse;reste_a_payer\n"
                                  "10 000;12 500;999\n"
                                  "10 000;;999\n"
                                  "2 000,50",
                                  kNowMs, kToday);
  ASSERT_EQ(r5.records.size(), 3u);
  EXPECT_EQ(r5.records[0].get("reste_a_payer"), Value(0));
  EXPECT_EQ(r5.records[1].get("reste_a_payer"), Value(10000));
  EXPECT_EQ(r5.records[2].get("montant_attendu"), Value(2000.5));
  EXPECT_EQ(r5.records[2].find("montant_verse"), nullptr);  // a short row
}

TEST(CsvImport, FilesWithNothingToImport) {
  const auto& m1 = module_by_id("module1");
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", kCsvNoData},
      {"\xEF\xBB\xBF", kCsvNoData},
      {"num_parcelle;statut\r\n", kCsvNoData},
      {"num_parcelle;statut\r\n \r\n\r\n", kCsvNoData},
      {"num_parcelle;statut\rP1;Actif", kCsvNoData},              // old Mac line ends: one line
      {"num_parcelle;chef_menage\nP1;Andr\xE9", kCsvUnreadable},  // Latin-1, not UTF-8
      {"\xFF\xFEn\0u\0m\0", kCsvUnreadable},                      // UTF-16
  };
  for (const auto& [text, error] : cases) {
    const CsvImport result = csv_import(m1, text, kNowMs, kToday);
    EXPECT_EQ(result.error, error) << text;
    EXPECT_TRUE(result.records.empty());
  }
  EXPECT_EQ(csv_import_message(4), "4 ligne(s) importée(s) depuis le fichier CSV.");
}

TEST(CsvImport, ColumnsNamedAndIgnored) {
  const CsvImport result = csv_import(module_by_id("module1"),
                                      "Numero parcelle,num_parcelle,X\nA,B,C,D\nE", kNowMs, kToday);
  EXPECT_EQ(result.columns,
            (std::vector<std::optional<std::string>>{std::nullopt, "num_parcelle", std::nullopt}));
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(result.records[0].get("num_parcelle"), Value("B"));
  EXPECT_EQ(result.records[1].find("num_parcelle"), nullptr);
}

}  // namespace
}  // namespace solvane::workspace
