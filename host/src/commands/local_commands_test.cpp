/*
 * Exercises save_local_file against real temporary folders chosen through environment variables,
 * the WhatsApp-only rule of open_external_url, and the dispatcher's answers to unknown commands
 * and non-object arguments.
 */
#include "commands/local_commands.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "commands/dispatcher.hpp"
#include "solvane/team_server/utf8_path.hpp"
#include "testing/scoped_env.hpp"

namespace solvane::host {
namespace {

namespace fs = std::filesystem;

using testing_support::ScopedEnv;

// The platform's path separator as UTF-8, used to build an expected answer text by hand.
const std::string kSeparator = utf8_from_path(fs::path("/").make_preferred());

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SaveFile : public testing::Test {
 protected:
  // Each test gets its own folder named after the test, emptied before and removed after, so files
  // from earlier runs cannot change the results.
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            ("solvane-save-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  CommandResult save(const std::string& folder, const std::string& file,
                     const std::string& base64) {
    return save_local_file(Json{{"dossierApp", folder},
                                {"nomFichier", file},
                                {"contenuBase64", base64},
                                {"ouvrirApres", false}});
  }

  fs::path root_;
};

TEST_F(SaveFile, FolderChainFollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> profile;
    std::optional<std::string> app_data;
    fs::path expected_base;
  };
  // With a profile, files land in its Documents folder; without one, LOCALAPPDATA itself is the
  // base, with no Documents added.
  const Case cases[] = {
      {(root_ / "profil").string(), (root_ / "local").string(), root_ / "profil" / "Documents"},
      {std::nullopt, (root_ / "local").string(), root_ / "local"},
  };
  for (const Case& c : cases) {
    ScopedEnv profile("USERPROFILE", c.profile);
    ScopedEnv app_data("LOCALAPPDATA", c.app_data);
    // "JVBERi0=" decodes to the five bytes "%PDF-" that the check below reads back.
    const CommandResult r = save("VELDOR Solvane Pro", "rapport.pdf", "JVBERi0=");
    ASSERT_TRUE(r.ok) << r.error;
    const fs::path expected = c.expected_base / "VELDOR Solvane Pro" / "rapport.pdf";
    EXPECT_EQ(*r.value, expected.string());
    EXPECT_EQ(slurp(expected), "%PDF-");
  }
}

TEST_F(SaveFile, WithoutWindowsVariablesUsesTheXdgPlaces) {
  if (!solvane::test_support::posix_system()) GTEST_SKIP() << "XDG folders exist on Linux only";
  // Without either Windows variable, the tests expect XDG_DOCUMENTS_DIR first, then
  // HOME/Documents.
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", std::nullopt);
  {
    ScopedEnv documents("XDG_DOCUMENTS_DIR", (root_ / "docs").string());
    // An empty folder name falls back to "VELDOR"; "YQ" decodes to "a".
    const CommandResult r = save("", "a.csv", "YQ");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(*r.value, (root_ / "docs" / "VELDOR" / "a.csv").string());
  }
  // With XDG_DOCUMENTS_DIR cleared, HOME becomes the source, with Documents appended.
  ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
  ScopedEnv home("HOME", (root_ / "home").string());
  const CommandResult r = save("", "a.csv", "YQ");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(*r.value, (root_ / "home" / "Documents" / "VELDOR" / "a.csv").string());
}

TEST_F(SaveFile, PaddingIsOptional) {
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", root_.string());
  const CommandResult padded = save("App", "x.txt", "TWE=");
  // Both files must hold "Ma": the trailing "=" only ends decoding early.
  const CommandResult bare = save("App", "y.txt", "TWE");
  ASSERT_TRUE(padded.ok && bare.ok);
  EXPECT_EQ(slurp(root_ / "App" / "x.txt"), "Ma");
  EXPECT_EQ(slurp(root_ / "App" / "y.txt"), "Ma");
}

// Two exports of the same day keep both files; the answer names the real one.
TEST_F(SaveFile, NeverReplacesADifferentFile) {
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", root_.string());
  const fs::path folder = root_ / "App";
  // "Man" takes the free name; "Ma" differs, so (2); "Man" again matches the first file byte for
  // byte and is returned unwritten; "a" matches neither, so (3).
  const struct {
    const char* base64;
    fs::path written;
  } saves[] = {
      {"TWFu", folder / "module5-14-12-2026.csv"},      // "Man"
      {"TWE=", folder / "module5-14-12-2026 (2).csv"},  // "Ma": different bytes
      {"TWFu", folder / "module5-14-12-2026.csv"},      // the same bytes again
      {"YQ", folder / "module5-14-12-2026 (3).csv"},
  };
  for (const auto& s : saves) {
    const CommandResult r = save("App", "module5-14-12-2026.csv", s.base64);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(*r.value, s.written.string());
  }
  // The reads confirm that no save replaced an earlier, different file.
  EXPECT_EQ(slurp(folder / "module5-14-12-2026.csv"), "Man");
  EXPECT_EQ(slurp(folder / "module5-14-12-2026 (2).csv"), "Ma");
  EXPECT_EQ(slurp(folder / "module5-14-12-2026 (3).csv"), "a");

  // A folder of that name is skipped too.
  fs::create_directories(folder / "fiche.pdf");
  // The folder exists but is not a regular file, so holds fails and the numbered name "fiche
  // (2).pdf" is chosen.
  EXPECT_EQ(*save("App", "fiche.pdf", "YQ").value, (folder / "fiche (2).pdf").string());
}

// The user's folders may have any letters in their names (a profile named
// "Hélène"): on Windows they must go through wide strings, not the ANSI code
// page, and come back to the page as UTF-8.
TEST_F(SaveFile, AccentedFolderNamesKeepTheirLetters) {
  // The base mixes accented Latin, a fraction sign and Greek, so the folder name must round-trip
  // through path_from_utf8 and utf8_from_path unchanged.
  const fs::path base = root_ / path_from_utf8("Hélène ½ Ωmega");
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", utf8_from_path(base));
  const CommandResult r = save("App", "résumé.pdf", "YQ");
  ASSERT_TRUE(r.ok) << r.error;
  // Only the page's file name is cleaned: each "é" in "résumé.pdf" becomes one "_", while the
  // accented base folder stays as given.
  const fs::path expected = base / "App" / "r_sum_.pdf";
  EXPECT_EQ(*r.value, utf8_from_path(root_) + kSeparator + "Hélène ½ Ωmega" + kSeparator + "App" +
                          kSeparator + "r_sum_.pdf");
  EXPECT_EQ(slurp(expected), "a");
}

TEST_F(SaveFile, InvalidContentCreatesNothing) {
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", root_.string());
  // The space makes the base64 invalid, and decoding runs before any folder is created, so
  // "Nouveau" must not exist.
  const CommandResult r = save("Nouveau", "x.pdf", "TW E=");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Caractère base64 invalide");
  EXPECT_FALSE(fs::exists(root_ / "Nouveau"));
}

TEST_F(SaveFile, UnwritableFolderReportsTheSystemReason) {
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv app_data("LOCALAPPDATA", root_.string());
  // A plain file named "Bloque" stands where the folder should be, so create_directories fails and
  // its system message is appended.
  std::ofstream(root_ / "Bloque") << "un fichier, pas un dossier";
  const CommandResult r = save("Bloque", "x.pdf", "YQ");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.starts_with("Création dossier impossible : ")) << r.error;
}

TEST(ExternalUrl, OnlyWhatsAppConversationsLeave) {
  for (const char* refused :
       {"http://wa.me/242060000000", "HTTPS://wa.me/242", "https://WA.ME/242",
        "https://evil.example/https://wa.me/", "https://wa.me", "", "file:///etc/passwd"}) {
    const CommandResult r = open_external_url(Json{{"url", refused}});
    EXPECT_FALSE(r.ok) << refused;
    EXPECT_NE(r.error.find("WhatsApp"), std::string::npos) << refused;
  }
}

TEST(ExternalUrl, AcceptedAddressGoesToTheSystemOpener) {
  if (!solvane::test_support::posix_system()) {
    GTEST_SKIP() << "the stand-in opener is a shell script named xdg-open, Linux only";
  }
  // A stand-in xdg-open on PATH records what it was asked to open.
  const fs::path bin = fs::path(testing::TempDir()) / "solvane-fake-opener";
  fs::create_directories(bin);
  const fs::path record = bin / "opened.txt";
  fs::remove(record);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string()
                                  << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // The test expects the opener to be found through PATH, which here holds only this folder; the
  // script writes its first argument to opened.txt.
  ScopedEnv path("PATH", bin.string());

  const std::string url = "https://wa.me/242060000000?text=Bonjour%20%C3%A0%20tous";
  const CommandResult r = open_external_url(Json{{"url", url}});
  ASSERT_TRUE(r.ok) << r.error;
  // Success carries no text, as CommandResult::nothing gives.
  EXPECT_FALSE(r.value.has_value());
  // The opener runs detached, so the record is polled for up to 200 × 10 ms, two seconds, before
  // comparing.
  for (int i = 0; i < 200 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The query string, percent escapes included, must reach the opener unchanged.
  EXPECT_EQ(slurp(record), url);
}

TEST(Dispatcher, AnswersEveryCall) {
  const CommandTable table;
  const CommandResult unknown = table.run("effacer_disque", Json::object());
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "Commande inconnue de l'application : effacer_disque.");
  // An array argument is swapped for an empty object; this command needs no argument and must
  // answer with a non-empty source.
  const CommandResult source = table.run("lire_source_appareil", Json::array());
  ASSERT_TRUE(source.ok);
  EXPECT_FALSE(source.value->empty());
}

}  // namespace
}  // namespace solvane::host
