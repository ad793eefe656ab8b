/*
 * Tests CSV export and import end to end on the built-in modules: quoting and number writing,
 * whole exported files, row splitting with separator detection and quotes, the file line kept per
 * row, UTF-8 and Windows-1252 decoding, header matching, and import with automatic, computed,
 * set-aside and formula-marked values. kNowMs and kToday fix the clock so generated references and
 * dates can be checked exactly. Several tests import what export wrote, so both directions are
 * held to agree.
 */
#include "solvane/workspace/csv.hpp"

#include <gtest/gtest.h>

namespace solvane::workspace {
namespace {

using modules::module_by_id;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::string_view_literals;

// Import adds the index of each kept row to this clock, so references made for two rows differ in
// their last digits.
constexpr long long kNowMs = 1781234560042;  // last four digits 0042
constexpr std::string_view kToday = "13/12/2026";

// Builds a Record through set, so entries keep the given order and a repeated key keeps its last
// value.
Record record(std::initializer_list<std::pair<const char*, Value>> values) {
  Record r;
  for (const auto& [k, v] : values) r.set(k, v);
  return r;
}

TEST(CsvExport, QuotingAndStoredValues) {
  // Quotes come only with ';', a quote, CR or LF: the comma and the empty string are written as
  // they are.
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

  // Each value takes one path of csv_value: long long for whole numbers, plain_decimal for the
  // rest, value_as_text for booleans and null, and the formula mark for text.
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
      // Text a spreadsheet would run as a formula is marked; numbers are not.
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"'=x", "''=x"},
      {"'bonjour", "'bonjour"},
      {"-5", "-5"},
      {"+242 06 123 45 67", "+242 06 123 45 67"},
      {"-", "-"},
  };
  for (const auto& [value, expected] : values) EXPECT_EQ(csv_value(value), expected) << expected;
}

TEST(CsvExport, WholeFile) {
  const auto& m1 = module_by_id("module1");
  // id, version_enregistrement and est_exemple get no column; the second record fills only its
  // date column.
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
  // Labels head the columns in field order; "P;1" and the name holding quotes are quoted, the
  // break in the notes stays inside quotes, and the file ends without a final CRLF.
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
  // Each case gives raw text, the separator read_csv should choose and the rows it should return,
  // with cells trimmed and blank rows dropped.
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
      // Tabs, as a spreadsheet's "text (tab-separated)" writes them.
      {"a\tb,c\n1\t2,5", '\t', {{"a", "b,c"}, {"1", "2,5"}}},
      // "sep=" names the separator and is no row.
      {"sep=;\r\na,b;c\r\n1;2", ';', {{"a,b", "c"}, {"1", "2"}}},
      {"\xEF\xBB\xBFsep=,\na;b,c", ',', {{"a;b", "c"}}},
      // Blank lines, and rows whose cells are all blank, are no rows.
      {"\n  \r\na;b\n\n1;2\n \t \n;;;;;;;\n ; ;\n\"\";\"\"", ';', {{"a", "b"}, {"1", "2"}}},
      {R"("x;y";"say ""hi""")", ';', {{"x;y", R"(say "hi")"}}},
      {"  a  ; \" b \" ", ';', {{"a", "b"}}},
      // A quote inside a cell is an ordinary character: inch and second marks.
      {"2\" PVC;3\nb;c", ';', {{"2\" PVC", "3"}, {"b", "c"}}},
      {"lieu;37°36'37.8\"N;x\nb;c", ';', {{"lieu", "37°36'37.8\"N", "x"}, {"b", "c"}}},
      {"ab\"c;d\"ef;g", ';', {{"ab\"c", "d\"ef", "g"}}},
      // After a quoted part the cell goes on with ordinary characters.
      {"\"a\"b\"c;d", ';', {{"ab\"c", "d"}}},
      {"a;b\r1;2", ';', {{"a", "b\r1", "2"}}},  // a lone CR does not end a line
      // A quoted cell keeps its line breaks when it closes properly.
      {"a;\"l1\r\nl2\n\";b\n1;2", ';', {{"a", "l1\r\nl2", "b"}, {"1", "2"}}},
      {"a;\"l1\nl2\"\n1;2", ';', {{"a", "l1\nl2"}, {"1", "2"}}},
      // A stray quote never swallows the rows after it.
      {"a;\"oops;x\nb;c\n\"\"", ';', {{"a", "\"oops", "x"}, {"b", "c"}}},
      {"a;\"oops\nb;c\nd;\"e\"f\ng;h", ';', {{"a", "\"oops"}, {"b", "c"}, {"d", "ef"}, {"g", "h"}}},
      {"", ',', {}},
      {"\xEF\xBB\xBF", ',', {}},
  };
  // Empty text still reports a separator: ',' when no line decides.
  for (const auto& c : cases) {
    const CsvTable table = read_csv(c.text);
    EXPECT_EQ(table.separator, c.separator) << c.text;
    EXPECT_EQ(table.rows, c.rows) << c.text;
  }
}

TEST(ReadCsv, LineNumbersOfTheFile) {
  const CsvTable table = read_csv("sep=;\na;b\n\n\"x\ny\";1\n;;\nc;d");
  EXPECT_EQ(table.lines, (std::vector<std::size_t>{2, 4, 7}));
}

// Valid UTF-8 comes back unchanged and other bytes are read as Windows-1252, except after a UTF-16
// mark, with a zero byte anywhere, or after the UTF-8 byte order mark.
TEST(CsvText, Utf8OrWindows1252) {
  EXPECT_EQ(csv_text("Andr\xC3\xA9"), "Andr\xC3\xA9");
  // "André", "Œuvre", "€", "’" as a French spreadsheet saves them.
  EXPECT_EQ(csv_text("Andr\xE9;\x8Cuvre;\x80;\x92"), "André;Œuvre;€;’");
  // A spreadsheet's "Unicode text": UTF-16 little-endian, with and without its byte order mark.
  EXPECT_EQ(csv_text("\xFF\xFEn\0u\0m\0;\0"sv), std::nullopt);
  // With no mark, UTF-16 is still refused for its zero bytes.
  EXPECT_EQ(csv_text("n\0u\0m\0;\0"sv), std::nullopt);
  EXPECT_EQ(csv_text("\xFE\xFF\0n\0u"sv), std::nullopt);           // big-endian
  EXPECT_EQ(csv_text(std::string_view("a\0b", 3)), std::nullopt);  // binary
  EXPECT_EQ(csv_text("\xEF\xBB\xBF"
                     "Andr\xE9"),
            std::nullopt);  // says UTF-8, is not
}

// Header cells match a key or a label with case ignored but not accents: "DATE D'ADHÉSION"
// matches, "date d'adhesion" does not, and the empty cell matches nothing.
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
  // "B" lowered is both the first field's label and the second field's key; fields are tried in
  // order, so the first wins.
  EXPECT_EQ(match_header({"B"}, clash)[0], &clash[0]);
}

// Keys in insertion order, showing the order in which import set them.
std::string keys_of(const Record& r) {
  std::string keys;
  for (const auto& [k, v] : r.entries()) keys += k + " ";
  return keys;
}

// Exports the module's examples plus one record full of separators, quotes and a line break, then
// imports the file; every field must come back equal, id must be gone and every record is marked
// as no example.
TEST(CsvImport, ExportThenImportGivesTheSameValuesAsNewRecords) {
  const auto& m1 = module_by_id("module1");
  std::vector<Record> records = m1.exemples;
  records.push_back(record({{"id", "u1"},
                            {"num_parcelle", ";"},
                            {"date_inscription", "01/02/2026"},
                            {"chef_menage", "Dit \"Papa\""},
                            {"nb_occupants", 6},
                            {"cotisation_mensuelle", 2500},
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
      // A null field exports as an empty cell, which import stores as empty text.
      EXPECT_EQ(got.get(f.cle), sent.is_null() ? Value("") : sent) << i << " " << f.cle;
    }
  }
}

TEST(CsvImport, AutomaticAndComputedValues) {
  // Module 2: no reference and no date column, so both are made, one
  // millisecond apart per row.
  const auto& m2 = module_by_id("module2");
  // The header uses commas, so ',' is chosen; the last row ends on an empty cell.
  const CsvImport r2 = csv_import(
      m2, "Action de propreté / travaux,voisins mobilisés\nCurage,12\nBalayage,", kNowMs, kToday);
  ASSERT_EQ(r2.records.size(), 2u);
  // The two rows' references differ by the one-millisecond step between rows.
  EXPECT_EQ(r2.records[0].get("code_operation_proprete"), Value("ENT-2026-0042"));
  EXPECT_EQ(r2.records[1].get("code_operation_proprete"), Value("ENT-2026-0043"));
  EXPECT_EQ(r2.records[0].get("date_salubrite"), Value("13/12/2026"));
  EXPECT_EQ(r2.records[0].get("habitant_mobilises"), Value(12));
  EXPECT_EQ(r2.records[1].get("habitant_mobilises"), Value(""));  // an empty cell stays empty
  // Keys come in the order import sets them: est_exemple, then the cells in column order, then
  // automatic fields in field order.
  EXPECT_EQ(keys_of(r2.records[0]),
            "est_exemple intitule_chantier habitant_mobilises code_operation_proprete "
            "date_salubrite ");
  EXPECT_EQ(r2.records[0].find("statut"), nullptr);  // a field with no column stays absent

  // An empty cell in an automatic field's column is filled too.
  const CsvImport blank =
      csv_import(m2, "Réf. journée citoyenne;Statut\n ;En cours", kNowMs, kToday);
  // The blank reference cell reads as empty text, so its automatic rule fills it.
  EXPECT_EQ(blank.records[0].get("code_operation_proprete"), Value("ENT-2026-0042"));

  // Module 1 has no automatic parcel number: the row is kept without one.
  const CsvImport r1 =
      csv_import(module_by_id("module1"), "Chef de ménage / Commerce\nAwa", kNowMs, kToday);
  ASSERT_EQ(r1.records.size(), 1u);
  // num_parcelle has no automatic rule so it stays absent, while date_inscription is filled from
  // today.
  EXPECT_EQ(r1.records[0].find("num_parcelle"), nullptr);
  EXPECT_EQ(r1.records[0].get("date_inscription"), Value("13/12/2026"));

  // Module 5 recomputes what is left to recover, whatever the file says.
  const CsvImport r5 = csv_import(module_by_id("module5"),
                                  "montant_attendu;montant_verse;reste_a_payer\n"
                                  "10 000;12 500;999\n"
                                  "10 000;;999\n"
                                  "2 000",
                                  kNowMs, kToday);
  ASSERT_EQ(r5.records.size(), 3u);
  // Grouped thousands read as numbers, and reste_a_payer is recomputed: 12 500 paid against 10 000
  // gives 0, nothing paid gives 10 000, never the file's 999.
  EXPECT_EQ(r5.records[0].get("reste_a_payer"), Value(0));
  EXPECT_EQ(r5.records[1].get("reste_a_payer"), Value(10000));
  EXPECT_EQ(r5.records[2].get("montant_attendu"), Value(2000));
  EXPECT_EQ(r5.records[2].find("montant_verse"), nullptr);  // a short row
}

TEST(CsvImport, FilesWithNothingToImport) {
  const auto& m1 = module_by_id("module1");
  // Empty files, a header with only blank rows after it, and a lone CR that keeps everything on
  // one line give kCsvNoData; UTF-16 and a header naming no field give kCsvUnreadable.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", kCsvNoData},
      {"\xEF\xBB\xBF", kCsvNoData},
      {"num_parcelle;statut\r\n", kCsvNoData},
      {"num_parcelle;statut\r\n \r\n\r\n", kCsvNoData},
      {"num_parcelle;statut\rP1;Actif", kCsvNoData},            // old Mac line ends: one line
      {"num_parcelle;statut\n;;;;\n ; ", kCsvNoData},           // blank rows only
      {"\xFF\xFEn\0u\0m\0_\0p\0;\0\n\0P\0"sv, kCsvUnreadable},  // UTF-16
      // Headers that name no field would only make empty records.
      {"Nom;Prénom;Montant\nAwa;Diallo;1500\nJean;Mabiala;2000", kCsvUnreadable},
  };
  for (const auto& [text, error] : cases) {
    const CsvImport result = csv_import(m1, text, kNowMs, kToday);
    EXPECT_EQ(result.error, error) << text;
    // No case leaves a partial set of records.
    EXPECT_TRUE(result.records.empty());
  }
}

TEST(CsvImport, ColumnsNamedAndIgnored) {
  // Only the second header names a field. The first data row has a fourth cell beyond the header,
  // which is ignored; the second has one cell, in a column left out, so num_parcelle stays absent.
  const CsvImport result = csv_import(module_by_id("module1"),
                                      "Numero parcelle,num_parcelle,X\nA,B,C,D\nE", kNowMs, kToday);
  EXPECT_EQ(result.columns,
            (std::vector<std::optional<std::string>>{std::nullopt, "num_parcelle", std::nullopt}));
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(result.records[0].get("num_parcelle"), Value("B"));
  EXPECT_EQ(result.records[1].find("num_parcelle"), nullptr);
}

// A treasurer's dues file as a spreadsheet saves it, and what must come of it.
TEST(CsvImport, TreasurersFiles) {
  const auto& m5 = module_by_id("module5");
  // Each case gives a file, values expected in its first record, how many records are kept and the
  // file lines of the rows set aside.
  const struct {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string, Value>> first;  // values of the first record
    std::size_t records;
    std::vector<std::size_t> set_aside_lines;
  } cases[] = {
      {"semicolons, grouped thousands",
       "N° reçu / pièce;Somme encaissée/payée;Montant appelé / prévu\r\n"
       "R1;1.500;2 000\r\nR2;1,500;10 000,00\r\nR3;1 000 000;",
       {{"montant_verse", 1500}, {"montant_attendu", 2000}, {"reste_a_payer", 500}},
       3,
       {}},
      {"tab-separated",
       "code_quittance\tmontant_verse\nR1\t2 500\nR2\t300",
       {{"code_quittance", "R1"}, {"montant_verse", 2500}},
       2,
       {}},
      {"sep= line, blank rows",
       "sep=;\ncode_quittance;montant_verse\n;;\nR1;5\n\n;\nR2;6",
       {{"code_quittance", "R1"}, {"montant_verse", 5}},
       2,
       {}},
      {"Windows-1252 accents",
       "M\xE9"
       "nage, parcelle ou tiers;Somme encaiss\xE9"
       "e/pay\xE9"
       "e\r\n"
       "Andr\xE9 Mabiala;1\xA0"
       "500",
       {{"parcelle_ou_tiers", "André Mabiala"}, {"montant_verse", 1500}},
       1,
       {}},
      {"mid-cell inch mark, stray quote",
       "code_quittance;parcelle_ou_tiers;montant_verse\nR1;Tuyau 2\" PVC;100\n"
       "R2;\"Parcelle 12;200\nR3;Awa;300",
       {{"parcelle_ou_tiers", "Tuyau 2\" PVC"}, {"montant_verse", 100}},
       3,
       {}},
      {"stray quote keeps its row's cells",
       "code_quittance;parcelle_ou_tiers;montant_verse\n"
       "R2;\"Parcelle 12;200\nR3;Awa;300",
       {{"parcelle_ou_tiers", "\"Parcelle 12"}, {"montant_verse", 200}},
       2,
       {}},
      {"bad rows set aside",
       "code_quittance;montant_verse;date_versement\n"
       "R1;10 000,50;01/12/2026\nR2;abc;01/12/2026\nR3;500;31/02/2026\nR4;700;2026-12-02",
       {{"code_quittance", "R4"}, {"montant_verse", 700}, {"date_versement", "02/12/2026"}},
       1,
       {2, 3, 4}},
  };
  // In the set-aside case the first record comes from R4, the only valid row, whose date written
  // 2026-12-02 is stored as 02/12/2026.
  for (const auto& c : cases) {
    const CsvImport r = csv_import(m5, c.file, kNowMs, kToday);
    ASSERT_EQ(r.error, "") << c.name;
    ASSERT_EQ(r.records.size(), c.records) << c.name;
    for (const auto& [key, value] : c.first) EXPECT_EQ(r.records[0].get(key), value) << c.name;
    std::vector<std::size_t> lines;
    for (const auto& row : r.set_aside) lines.push_back(row.line);
    EXPECT_EQ(lines, c.set_aside_lines) << c.name;
  }
  // cases[6] is the set-aside case; its message names each row with its file line and reason, in
  // file order.
  const CsvImport bad = csv_import(m5, cases[6].file, kNowMs, kToday);
  EXPECT_EQ(csv_import_message(1, bad.set_aside),
            "1 ligne(s) importée(s) depuis le fichier CSV. 3 ligne(s) écartée(s) : "
            "ligne 2, « Somme encaissée/payée » n'accepte pas de décimales (10 000,50) ; "
            "ligne 3, « Somme encaissée/payée » n'est pas un nombre (abc) ; "
            "ligne 4, « Date opération » : la date 31/02/2026 n'existe pas dans le calendrier.");
  // With no set-aside list the message ends after the count of imported rows.
  EXPECT_EQ(csv_import_message(4), "4 ligne(s) importée(s) depuis le fichier CSV.");
  // Five entries pass the limit of named rows: three are listed, the other two only counted.
  std::vector<CsvSetAside> five(5, {9, "x"});
  EXPECT_EQ(csv_import_message(0, five),
            "0 ligne(s) importée(s) depuis le fichier CSV. 5 ligne(s) écartée(s) : "
            "ligne 9, x ; ligne 9, x ; ligne 9, x ; et 2 autre(s).");
}

// Text that export marks as a formula must come back exactly as typed: the mark before "=1+1" is
// removed on import and "'=x" keeps one of its two apostrophes.
TEST(CsvImport, FormulaCellsComeBackAsTyped) {
  const auto& m1 = module_by_id("module1");
  const std::vector<Record> records = {record({{"chef_menage", "=1+1"},
                                               {"observations", "-- à revoir"},
                                               {"telephone_contact", "+242 06 123 45 67"},
                                               {"num_parcelle", "'=x"}})};
  const std::string file = csv_export(m1, records);
  // The marked cell sits between separators, so it was written without quotes.
  EXPECT_NE(file.find(";'=1+1;"), std::string::npos);
  const CsvImport back = csv_import(m1, file, kNowMs, kToday);
  ASSERT_EQ(back.records.size(), 1u);
  for (const auto& [key, value] : records[0].entries()) {
    EXPECT_EQ(back.records[0].get(key), value) << key;
  }
}

// Five thousand rows, each with a quoted cell over two lines, go through the multiline path
// without any row set aside.
TEST(CsvImport, FiveThousandRows) {
  const auto& m5 = module_by_id("module5");
  std::string file = "code_quittance;montant_verse;Mois couverts & visa du trésorier général\r\n";
  for (int i = 0; i < 5000; ++i) {
    file += "R" + std::to_string(i) + ";" + std::to_string(i) + " 000;\"ligne 1\nligne 2\"\r\n";
  }
  const CsvImport r = csv_import(m5, file, kNowMs, kToday);
  ASSERT_EQ(r.records.size(), 5000u);
  // The last row's grouped "4999 000" reads as 4999000.
  EXPECT_EQ(r.records[4999].get("montant_verse"), Value(4999000));
  EXPECT_EQ(r.records[4999].get("observations"), Value("ligne 1\nligne 2"));
  EXPECT_TRUE(r.set_aside.empty());
}

}  // namespace
}  // namespace solvane::workspace
