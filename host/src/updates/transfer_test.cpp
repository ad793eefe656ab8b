/*
 * Unit checks of the transfer helpers that need no running curl. They cover exact argument lists,
 * the local-service redirect, how a start failure is named, parsing of captured output, and JSON
 * key order.
 */
#include "updates/transfer.hpp"

#include <gtest/gtest.h>

namespace solvane::host::updates {
namespace {

TEST(ManifestTransfer, RunsCurlWithExactlyTheseArguments) {
  // -q only counts as curl's first argument; the hardening comes before the
  // transfer's own arguments, whose order is kept.
  const std::vector<std::string> hardening = {"-q",     "--proto",      "=https", "--proto-redir",
                                              "=https", "--max-redirs", "10",     "-g"};
  // Puts the hardening prefix in front of a transfer's own arguments, so each expectation spells
  // out only what differs between the two transfers.
  const auto with_hardening = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = hardening;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  EXPECT_EQ(
      manifest_transfer_args("https://localhost:47843/wp-json/veldor/v2/update/manifest?a=1"),
      with_hardening({"--silent", "--show-error", "--location", "--max-time", "12", "--user-agent",
                      "VELDOR-App/2.1", "-H", "Accept: application/json", "-w", "\n%{http_code}",
                      "https://localhost:47843/wp-json/veldor/v2/update/manifest?a=1"}));
  EXPECT_EQ(installer_transfer_args("/tmp/u/setup.exe", "https://localhost:47843/s.exe"),
            with_hardening({"--fail", "--silent", "--show-error", "--location", "--max-time", "180",
                            "--user-agent", "VELDOR-App/2.1", "-o", "/tmp/u/setup.exe",
                            "https://localhost:47843/s.exe"}));
}

TEST(ManifestTransfer, SendsATestBuildsLocalServiceToThePortItsTestChose) {
  using Args = std::vector<std::string>;
  // Only a localhost service host with a plain decimal port from 1 to 65535 gets redirects. A
  // foreign host, an empty setting, 0, a signed port, 65536 and text after the digits all give
  // none.
  const struct {
    std::string_view host, port;
    Args expected;
  } cases[] = {
      {"localhost:47843", "50123",
       {"--connect-to", "localhost:47843:127.0.0.1:50123", "--connect-to",
        "www.localhost:47843:127.0.0.1:50123"}},
      {"veldor.com", "50123", {}},
      {"localhost:47843", "", {}},
      {"localhost:47843", "0", {}},
      {"localhost:47843", "+443", {}},
      {"localhost:47843", "65536", {}},
      {"localhost:47843", "80;rm", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(local_service_redirect(c.host, c.port), c.expected) << c.host << " " << c.port;
  }
}

TEST(ManifestTransfer, NamesTheProgramWithoutItsFolderWhenItCannotStart) {
  // Only start_failure is set, and read_manifest_run checks it before the exit code and output.
  const platform::ProcessRun never_ran{.start_failure = "Le fichier spécifié est introuvable."};
  // Both backslash and slash folder separators are cut, so all three spellings name just curl.exe.
  for (const std::string_view program :
       {"curl.exe", "C:\\Windows\\system32\\curl.exe", "/usr/bin/curl.exe"}) {
    EXPECT_EQ(read_manifest_run(never_ran, program).error,
              "curl.exe: Le fichier spécifié est introuvable.")
        << program;
  }
}

TEST(ManifestTransfer, ReadsBodyAndStatusFromCurlsOutput) {
  // A lone \xE9 is not valid UTF-8 and becomes EF BF BD, the encoding of U+FFFD. On a non-zero
  // exit, stdout is ignored and stderr loses its trailing line feed.
  const struct {
    std::string_view name;
    platform::ProcessRun run;
    int status;
    std::string body;
    std::string error;
  } cases[] = {
      {"status after the last line feed",
       {.out = "  {\"ok\":true}\n\n200"},
       200,
       "{\"ok\":true}",
       ""},
      {"line feeds inside the body", {.out = "a\nb\n404"}, 404, "a\nb", ""},
      {"plus sign and blanks", {.out = "x\n +301 \r\n"}, 0, "x\n +301", ""},
      {"plus sign", {.out = "x\n+301"}, 301, "x", ""},
      {"no line feed", {.out = " corps seul "}, 0, "corps seul", ""},
      {"status not a number", {.out = "x\n2OO"}, 0, "x", ""},
      {"status too large", {.out = "x\n65536"}, 0, "x", ""},
      {"largest status", {.out = "x\n65535"}, 65535, "x", ""},
      {"invalid UTF-8 replaced", {.out = "caf\xE9\n200"}, 200, "caf\xEF\xBF\xBD", ""},
      {"curl failed",
       {.exit_code = 6, .out = "ignored", .err = "curl: (6) Could not resolve host\n"},
       0,
       "",
       "curl: (6) Could not resolve host"},
      {"curl never started",
       {.start_failure = "No such file or directory"},
       0,
       "",
       "curl: No such file or directory"},
  };
  for (const auto& c : cases) {
    // Each case passes the program as "curl", so a start failure reads "curl: " followed by the
    // system's text.
    const ManifestResult r = read_manifest_run(c.run, "curl");
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
}

TEST(ManifestTransfer, SerialisesStatusBodyErrorInThatOrder) {
  // An empty error is still written as a key, because manifest_result_json sets all three keys
  // every time.
  EXPECT_EQ(manifest_result_json({.status = 404, .body = "Introuvable", .error = ""}),
            R"({"status":404,"body":"Introuvable","error":""})");
}

}  // namespace
}  // namespace solvane::host::updates
