// The update commands over real curl processes against a local HTTPS server
// whose certificate curl trusts through CURL_CA_BUNDLE.
#include "commands/update_commands.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "commands/dispatcher.hpp"
#include "testing/https_server.hpp"
#include "testing/scoped_env.hpp"
#include "updates/sha256.hpp"

namespace solvane::host {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpsTestServer;
using testing_support::ScopedEnv;
using testing_support::TestRequest;
using testing_support::TestResponse;

// Tests register this path in routes_ and build URLs from it, so the target the server records can
// be compared with it directly.
constexpr std::string_view kManifestPath = "/wp-json/veldor/v2/update/manifest";

// Reads in binary mode; a file that cannot be opened yields an empty string, because the stream
// copy then produces nothing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_script(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
  // The owner gets read, write and execute, so the shell script can be run from the bin folder
  // that SetUp puts first on PATH.
  fs::permissions(file, fs::perms::owner_all);
}

// The opener runs detached: its record lands a moment after the command answers.
std::string wait_for_record(const fs::path& file) {
  // Polls up to 200 times at 50 ms, about ten seconds, then reads whatever is there, which is
  // empty if the record never appeared.
  for (int i = 0; i < 200 && !fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return slurp(file);
}

// A Windows-like installer: the "MZ" header and `size` bytes in all.
std::string installer_bytes(std::size_t size) {
  std::string bytes = "MZ";
  // Bytes after the header follow i*7 mod 251, so the content is not uniform; for example i = 2
  // gives 14 and i = 40 gives 29.
  for (std::size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>(i * 7 % 251);
  return bytes;
}

class UpdateCommands : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself and cleared first, so files left by an earlier
    // run cannot satisfy its checks.
    root_ = fs::path(testing::TempDir()) /
            ("solvane-maj-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    server_ = std::make_unique<HttpsTestServer>(
        root_, [this](const TestRequest& r) { return respond(r); });
    settings_.service_host = "localhost:" + std::to_string(server_->port());
    // curl reads this variable and trusts the certificate the server made for itself.
    ca_ = std::make_unique<ScopedEnv>("CURL_CA_BUNDLE", server_->certificate().string());
    // LOCALAPPDATA is redirected so that the updates folder is created under root_, where
    // updates() looks for it.
    app_data_ = std::make_unique<ScopedEnv>("LOCALAPPDATA", (root_ / "appdata").string());
    // The desktop's opener is a stand-in that records what it was given.
    const std::string record = (root_ / "lance.txt").string();
    // Written aside, then renamed: the record appears whole or not at all.
    write_script(
        root_ / "bin" / "xdg-open",
        "printf '%s\\n' \"$@\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" + record + "'");
    // Falls back to a basic search path when PATH is unset; bin goes first so the recording opener
    // and any test curl are found before system copies.
    const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    path_ = std::make_unique<ScopedEnv>(
        "PATH", (root_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
  }
  void TearDown() override {
    // Environment variables are restored in the reverse order of SetUp, and the server is stopped
    // before its certificate folder is deleted.
    path_.reset();
    app_data_.reset();
    ca_.reset();
    server_.reset();
    // Cleanup errors are ignored, so a leftover file never fails a test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  TestResponse respond(const TestRequest& r) {
    // Only the part before '?' is matched, so URLs with a query still find their route; unknown
    // paths get the 404 HTML page that the error-status test reads back.
    const auto it = routes_.find(r.target.substr(0, r.target.find('?')));
    if (it == routes_.end())
      return {.status = 404, .body = "<html>Introuvable</html>", .content_type = "text/html"};
    return it->second;
  }

  std::string base(std::string_view www = "") const {
    return "https://" + std::string(www) + settings_.service_host;
  }
  fs::path updates() const { return root_ / "appdata" / "VELDOR" / "updates"; }
  std::string launched() const { return wait_for_record(root_ / "lance.txt"); }

  Json manifest(const std::string& url) {
    const CommandResult r = check_update_manifest(Json{{"url", url}}, settings_);
    EXPECT_TRUE(r.ok) << r.error;
    // A failed command already fails the test through EXPECT_TRUE; returning an empty Json lets
    // the caller's checks still run.
    return r.ok && r.value ? Json::parse(*r.value) : Json();
  }

  CommandResult install(const std::string& path, const std::string& name,
                        const std::string& digest) {
    return download_and_launch_installer(
        Json{{"url", base() + path}, {"nomFichier", name}, {"sha256Attendu", digest}}, settings_);
  }

  fs::path root_;
  UpdateSettings settings_;
  std::map<std::string, TestResponse> routes_;
  std::unique_ptr<HttpsTestServer> server_;
  std::unique_ptr<ScopedEnv> ca_, app_data_, path_;
};

TEST_F(UpdateCommands, FetchesTheManifestWithTheAgentAndAcceptHeader) {
  // The leading blanks and trailing newline must not appear in the result body checked below.
  routes_[std::string(kManifestPath)] = {.body = "  {\"ok\":true,\"latest_version\":\"2.2.0\"}\n"};
  const std::string url = base("www.") + std::string(kManifestPath) + "?app=solvane&current=2.1.0";
  const Json result = manifest(url);
  EXPECT_EQ(result.dump(),
            R"({"status":200,"body":"{\"ok\":true,\"latest_version\":\"2.2.0\"}","error":""})");
  const auto seen = server_->requests();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].target, std::string(kManifestPath) + "?app=solvane&current=2.1.0");
  // The server records the raw request head, so the headers curl sent can be searched as exact
  // lines ending in CRLF.
  EXPECT_NE(seen[0].head.find("User-Agent: VELDOR-App/2.1\r\n"), std::string::npos);
  EXPECT_NE(seen[0].head.find("Accept: application/json\r\n"), std::string::npos);
}

TEST_F(UpdateCommands, ErrorStatusesComeBackInsideTheResult) {
  // No route exists for this path, so the server's 404 comes back as data, with an empty error,
  // rather than as a failed command.
  const Json result = manifest(base() + "/index.php?rest_route=/veldor/v2/update/manifest");
  EXPECT_EQ(result["status"], 404);
  EXPECT_EQ(result["body"], "<html>Introuvable</html>");
  EXPECT_EQ(result["error"], "");
}

TEST_F(UpdateCommands, FollowsRedirectsToTheFinalAnswer) {
  // curl must follow the 302 to /ailleurs; the result carries only the final 200 answer.
  routes_[std::string(kManifestPath)] = {.status = 302, .headers = {{"Location", "/ailleurs"}}};
  routes_["/ailleurs"] = {.body = "{\"ok\":false}"};
  const Json result = manifest(base() + std::string(kManifestPath));
  EXPECT_EQ(result["status"], 200);
  EXPECT_EQ(result["body"], "{\"ok\":false}");
}

TEST_F(UpdateCommands, AFailedTransferComesBackAsCurlsError) {
  // Nobody listens on the server's port once it is gone.
  const std::string url = base() + std::string(kManifestPath);
  // Destroying the server closes its listener, so curl finds nobody on the port and reports a
  // connection failure, code 7.
  server_.reset();
  const Json result = manifest(url);
  EXPECT_EQ(result["status"], 0);
  EXPECT_EQ(result["body"], "");
  EXPECT_TRUE(result["error"].get<std::string>().starts_with("curl: (7)")) << result["error"];
}

TEST_F(UpdateCommands, RefusedAddressesStartNoProcess) {
  // A curl on the search path that would tell if it ever ran.
  write_script(root_ / "bin" / "curl", "echo lance >> '" + (root_ / "curl.txt").string() + "'");
  const std::string service = settings_.service_host;
  for (const std::string& url :
       {"http://www." + service + std::string(kManifestPath),
        "https://127.0.0.1:" + std::to_string(server_->port()) + std::string(kManifestPath),
        "https://exemple.org" + std::string(kManifestPath), std::string()}) {
    const CommandResult r = check_update_manifest(Json{{"url", url}}, settings_);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(r.error, "Destination manifeste non autorisée (UNI-33).");
  }
  const CommandResult r =
      download_and_launch_installer(Json{{"url", "https://exemple.org/setup.exe"},
                                         {"nomFichier", "a.exe"},
                                         {"sha256Attendu", std::string(64, 'a')}},
                                    settings_);
  EXPECT_EQ(r.error, "Destination de téléchargement non autorisée (UNI-33).");
  // No curl ran, no updates folder was created, and no request reached the server.
  EXPECT_FALSE(fs::exists(root_ / "curl.txt"));
  EXPECT_FALSE(fs::exists(updates()));
  EXPECT_TRUE(server_->requests().empty());
}

TEST_F(UpdateCommands, CurlMissingFromTheSearchPathIsAStartFailure) {
  fs::create_directories(root_ / "vide");
  // With only an empty folder on PATH, curl cannot be found, so both commands report a start
  // failure rather than a transfer error.
  const ScopedEnv empty_path("PATH", (root_ / "vide").string());
  const Json result = manifest(base() + std::string(kManifestPath));
  EXPECT_EQ(result.dump(), R"({"status":0,"body":"","error":"curl: No such file or directory"})");
  EXPECT_EQ(install("/setup.exe", "setup.exe", std::string(64, 'a')).error,
            "Téléchargement impossible : No such file or directory");
}

TEST_F(UpdateCommands, AVerifiedInstallerIsLaunchedAndKept) {
  const std::string bytes = installer_bytes(4096);
  routes_["/telechargements/setup.exe"] = {.body = bytes,
                                           .content_type = "application/octet-stream"};
  // The expected digest is computed from the served bytes, so the check passes.
  const std::string digest = *updates::sha256_hex(bytes);
  // The name is given without an extension; the expected path below shows ".exe" being added.
  const CommandResult r = install("/telechargements/setup.exe", "VELDOR_solvane_v2.2.0", digest);
  ASSERT_TRUE(r.ok) << r.error;
  const fs::path file = updates() / "VELDOR_solvane_v2.2.0.exe";
  const Json result = Json::parse(*r.value);
  EXPECT_EQ(result.dump(), Json({{"ok", true},
                                 {"path", file.string()},
                                 {"sha256", digest},
                                 {"message", result["message"]}})
                               .dump());
  EXPECT_TRUE(result["message"].get<std::string>().starts_with(
      "Installeur Windows vérifié (SHA-256 conforme) et lancé."));
  EXPECT_EQ(slurp(file), bytes);
  // The opener prints each argument on its own line, so the record is the installer's path and a
  // newline.
  EXPECT_EQ(launched(), file.string() + "\n");
}

TEST_F(UpdateCommands, ExpectedDigestIsTrimmedAndLowered) {
  const std::string bytes = installer_bytes(2048);
  routes_["/setup.exe"] = {.body = bytes};
  std::string digest = *updates::sha256_hex(bytes);
  // Upper-casing the digest and adding a trailing blank exercise the normalisation; the result
  // still reports the lower-case digest.
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const CommandResult r = install("/setup.exe", "setup.exe", digest + " ");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Json::parse(*r.value)["sha256"], *updates::sha256_hex(bytes));
  EXPECT_EQ(launched(), (updates() / "setup.exe").string() + "\n");
}

TEST_F(UpdateCommands, FilesThatFailACheckAreDeletedWithTheirMessage) {
  const std::string good = installer_bytes(4096);
  std::string one_digit_off = *updates::sha256_hex(good);
  // Changing one hex digit keeps the length and the format but breaks the match, so only the
  // SHA-256 comparison can reject it.
  one_digit_off[10] = one_digit_off[10] == '0' ? '1' : '0';
  const std::string html =
      "<!DOCTYPE html><html><body>" + std::string(2000, 'x') + "</body></html>";
  // 500 bytes with the MZ header must still be refused as invalid, so this size is below the
  // installer minimum.
  routes_["/court.exe"] = {.body = installer_bytes(500)};
  // An HTML page lacks the MZ header and fails the installer check even though its digest matches.
  routes_["/page.exe"] = {.body = html, .content_type = "text/html"};
  routes_["/bon.exe"] = {.body = good};
  const struct {
    std::string path;
    std::string digest;
    std::string_view error;
  } cases[] = {
      {"/court.exe", *updates::sha256_hex(installer_bytes(500)),
       "Installeur invalide supprimé automatiquement. Vos données sont intactes."},
      {"/page.exe", *updates::sha256_hex(html),
       "Installeur invalide supprimé automatiquement. Vos données sont intactes."},
      {"/bon.exe", one_digit_off,
       "Contrôle SHA-256 refusé : fichier supprimé automatiquement. Vos données sont intactes."},
      {"/absent.exe", *updates::sha256_hex(good),
       "Téléchargement interrompu. Appuyez sur Réessayer."},
  };
  for (const auto& c : cases) {
    const CommandResult r = install(c.path, "setup.exe", c.digest);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_FALSE(fs::exists(updates() / "setup.exe")) << c.path;
  }
  // None of the four cases may reach the opener.
  EXPECT_FALSE(fs::exists(root_ / "lance.txt"));
}

TEST_F(UpdateCommands, AnEarlierFileIsNeverTakenForThisDownload) {
  const std::string bytes = installer_bytes(4096);
  fs::create_directories(updates());
  // The file already in place has the right digest; because the target is deleted before the
  // transfer, the failed download must not find it and report success.
  std::ofstream(updates() / "setup.exe", std::ios::binary) << bytes;
  const CommandResult r = install("/absent.exe", "setup.exe", *updates::sha256_hex(bytes));
  EXPECT_EQ(r.error, "Téléchargement interrompu. Appuyez sur Réessayer.");
  EXPECT_FALSE(fs::exists(updates() / "setup.exe"));
}

TEST_F(UpdateCommands, ExpectedDigestOfAnotherLengthWritesNothing) {
  // 63, 65 and 0 characters are each refused before any transfer.
  for (const std::string& digest : {std::string(63, 'a'), std::string(65, 'a'), std::string()}) {
    EXPECT_EQ(install("/setup.exe", "setup.exe", digest).error,
              "Empreinte SHA-256 attendue invalide.");
  }
  EXPECT_FALSE(fs::exists(updates()));
  EXPECT_TRUE(server_->requests().empty());
}

TEST_F(UpdateCommands, AnInstallerThatCannotBeStartedIsKept) {
  // curl is there, the desktop's opener is not.
  fs::create_directories(root_ / "curl-seul");
  // A link to the system curl in a folder of its own puts curl on PATH but leaves no opener there.
  fs::create_symlink("/usr/bin/curl", root_ / "curl-seul" / "curl");
  const ScopedEnv only_curl("PATH", (root_ / "curl-seul").string());
  const std::string bytes = installer_bytes(1024);
  routes_["/setup.exe"] = {.body = bytes};
  const CommandResult r = install("/setup.exe", "setup", *updates::sha256_hex(bytes));
  EXPECT_EQ(r.error, "Ouverture de l'installeur impossible : No such file or directory");
  // The checked installer stays on disk when it cannot be started.
  EXPECT_EQ(slurp(updates() / "setup.exe"), bytes);
}

TEST_F(UpdateCommands, AnUnwritableUpdatesFolderIsReported) {
  std::ofstream(root_ / "fichier") << "x";
  // LOCALAPPDATA names a regular file, so creating the updates folder under it fails.
  const ScopedEnv app_data("LOCALAPPDATA", (root_ / "fichier").string());
  // The digest does not matter here, because the failure comes before any download.
  const CommandResult r = install("/setup.exe", "setup.exe", std::string(64, 'a'));
  EXPECT_TRUE(r.error.starts_with("Dossier updates inaccessible : ")) << r.error;
}

// The command table rejects a missing argument before the command runs, naming the missing key.
TEST(UpdateCommandTable, RefusesAMissingInstallerArgumentBeforeRunning) {
  const CommandTable table;
  const Json full = {{"url", "https://exemple.org/x"},
                     {"nomFichier", "a"},
                     {"sha256Attendu", std::string(64, 'a')}};
  for (const char* key : {"url", "nomFichier", "sha256Attendu"}) {
    Json args = full;
    args.erase(key);
    EXPECT_EQ(table.run("telecharger_et_lancer_maj_exe", args).error,
              "Argument manquant pour telecharger_et_lancer_maj_exe : " + std::string(key) + ".");
  }
  Json number = full;
  // A number where text is expected must fail too.
  number["nomFichier"] = 3;
  EXPECT_FALSE(table.run("telecharger_et_lancer_maj_exe", number).ok);
  // All present: the address check speaks next.
  EXPECT_EQ(table.run("telecharger_et_lancer_maj_exe", full).error,
            "Destination de téléchargement non autorisée (UNI-33).");
  // An empty argument object gives the manifest command an empty url, which the address check
  // refuses.
  EXPECT_EQ(table.run("verifier_manifeste_maj_http", Json::object()).error,
            "Destination manifeste non autorisée (UNI-33).");
}

}  // namespace
}  // namespace solvane::host
