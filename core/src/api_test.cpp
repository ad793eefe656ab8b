/*
 * Tests the JSON call entry point as a whole. The shared case file is replayed and compared with a
 * partial matcher. Malformed argument lists, and an empty one for every operation, must still
 * yield an answer with "ok". The command-line program is run as a child process to check its
 * one-line-per-request replies.
 */
#include "solvane/api.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "child_process.hpp"

namespace solvane {
namespace {

// Every key the expected object names must match; arrays and scalars exactly.
bool matches(const Json& expected, const Json& actual) {
  // Objects match loosely, since keys present only in the actual answer are ignored. Arrays must
  // have the same length and match item by item.
  if (expected.is_object()) {
    if (!actual.is_object()) return false;
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key) || !matches(value, actual[key])) return false;
    }
    return true;
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (!matches(expected[i], actual[i])) return false;
    }
    return true;
  }
  if (expected.is_number() && actual.is_number()) {
    // Numbers are compared as doubles, so an expected 1 matches an actual 1.0.
    return expected.get<double>() == actual.get<double>();
  }
  return expected == actual;
}

// The shared table of cases, also run through the WebAssembly build.
TEST(Api, SharedCasesAgree) {
  std::ifstream in(SOLVANE_TESTDATA "/api_cases.json");
  ASSERT_TRUE(in) << "cas de test introuvables";
  const Json cases = Json::parse(in);
  for (const Json& c : cases) {
    const std::string op = c["op"];
    const Json answer = Json::parse(call(op, c["args"].dump()));
    // A case naming erreur expects a failed call with exactly that message. Any other case must
    // succeed and match resultat.
    if (c.contains("erreur")) {
      EXPECT_EQ(answer["ok"], false) << op;
      EXPECT_EQ(answer["erreur"], c["erreur"]) << op;
    } else {
      ASSERT_EQ(answer["ok"], true) << op << " " << answer.dump();
      EXPECT_TRUE(matches(c["resultat"], answer["resultat"]))
          << op << " " << c["args"].dump() << "\n  attendu " << c["resultat"].dump()
          << "\n  obtenu  " << answer["resultat"].dump();
    }
  }
}

TEST(Api, MalformedCallsAnswerInsteadOfCrashing) {
  // The last three list_summary calls break the count rules: a zero, two records with one count,
  // and a fraction.
  const std::pair<const char*, const char*> calls[] = {
      {"check_date", "{not json"},
      {"check_date", "{\"a\":1}"},
      {"format_amount", "[[1,2]]"},
      {"display_value", "[1, 2]"},
      {"optimise_labels", "[5]"},
      {"kpi_values", "[\"module1\", [1]]"},
      {"initial_values", R"(["module9", "x"])"},
      {"encode_qr_svg", "[\"\", -5]"},
      {"computed_values", "[\"module5\", []]"},
      {"display_rows", "[[{}], [null]]"},
      {"list_summary", R"(["module5", [{}], "FCFA", true, false, [0]])"},
      {"list_summary", R"(["module5", [{}, {}], "FCFA", true, false, [1]])"},
      {"list_summary", R"(["module5", [{}], "FCFA", true, false, [1.5]])"},
  };
  for (const auto& [op, args] : calls) {
    const Json answer = Json::parse(call(op, args));
    ASSERT_TRUE(answer.contains("ok")) << op << " " << args;
    // A failure is acceptable here, but only with a non-empty message.
    if (answer["ok"] == false) {
      EXPECT_FALSE(answer["erreur"].get<std::string>().empty());
    }
  }
}

TEST(Api, EveryOperationSurvivesEmptyArguments) {
  for (const std::string& op : operation_names()) {
    const Json answer = Json::parse(call(op, "[]"));
    EXPECT_TRUE(answer.contains("ok")) << op;
  }
}

TEST(Api, CommandLineAnswersOneLinePerRequest) {
  // There are five input lines but four expected replies. The blank line gets no answer, each
  // other line gets one in order, and the program ends with exit code 0.
  const std::string input =
      "{\"op\":\"mask_date\",\"args\":[\"20112026\"]}\n"
      "this is not json\n"
      "\n"
      "{\"op\":\"nope\",\"args\":[]}\n"
      "{\"args\":[]}\n";
  solvane::test_support::ChildProcess cli(SOLVANE_CORE_CLI, {});
  cli.write(input);
  cli.close_input();
  const std::string output = cli.read_all();
  EXPECT_EQ(cli.wait_for_exit(), 0);
  EXPECT_EQ(output,
            "{\"ok\":true,\"resultat\":\"20/11/2026\"}\n"
            "{\"ok\":false,\"erreur\":\"Requête illisible : JSON invalide.\"}\n"
            "{\"ok\":false,\"erreur\":\"Opération inconnue : nope.\"}\n"
            "{\"ok\":false,\"erreur\":\"Requête invalide : objet {\\\"op\\\", \\\"args\\\"} "
            "attendu.\"}\n");
}

}  // namespace
}  // namespace solvane
