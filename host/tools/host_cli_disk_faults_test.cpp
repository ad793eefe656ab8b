// The host program's writes on a real full disk and a real read-only folder:
// the team state file, the acknowledgement of the owner's pull and the saving
// of a user's file are each refused with their French message, nothing is
// reported saved that is not, and what was queued stays queued. The disks are
// small tmpfs mounted by the test; where mounting is impossible (not root, no
// right to mount) each test says why and the program exits 77, which ctest
// reports as skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "child_process.hpp"
#include "http_client.hpp"
#include "json.hpp"
#include "testing/scoped_env.hpp"

namespace solvane::host {
namespace {

using team_server::Json;
using team_server::parse_or_discarded;
namespace http = team_server::testing;

constexpr int kSkippedExitCode = 77;
constexpr std::string_view kStateWriteError = "Écriture impossible du fichier d'état Wi-Fi : ";
constexpr std::string_view kSavedBytes = "%PDF-1.4 reçu de cotisation";
constexpr std::string_view kSavedBase64 = "JVBERi0xLjQgcmXDp3UgZGUgY290aXNhdGlvbg==";

// A tmpfs of its own for one test, unmounted at the end.
class SmallDisk {
 public:
  SmallDisk()
      : path_(std::filesystem::temp_directory_path() /
              test_support::unique_name("solvane-disque-")) {
    std::filesystem::create_directories(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kOptions) != 0) {
      why_not_ = std::strerror(errno);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (why_not_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  [[nodiscard]] const std::string& why_not_mounted() const { return why_not_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Writes a filler file until the disk refuses one more byte.
  void fill() {
    std::ofstream filler(path_ / "remplissage", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
    // The last partial block: byte by byte up to the very end.
    filler.clear();
    while (filler.put('x') && filler.flush()) {
    }
  }
  void free_space() { std::filesystem::remove(path_ / "remplissage"); }
  [[nodiscard]] bool make_read_only() const {
    return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   kOptions) == 0;
  }

 private:
  static constexpr const char* kOptions = "size=256k,mode=0700";
  std::filesystem::path path_;
  std::string why_not_;
};

// solvane-host-cli with its data and documents folders on the disk.
class HostCli {
 public:
  explicit HostCli(const std::filesystem::path& root)
      : data_("LOCALAPPDATA", (root / "donnees").string()),
        documents_("USERPROFILE", (root / "utilisateur").string()),
        cli_(SOLVANE_HOST_CLI, {}) {}

  Json run(std::string_view command, const Json& arguments = Json::object()) {
    cli_.write(Json({{"commande", command}, {"arguments", arguments}}).dump() + "\n");
    return parse_or_discarded(cli_.read_line());
  }
  // The command's JSON result, parsed; fails the test on a refusal.
  Json result(std::string_view command, const Json& arguments = Json::object()) {
    const Json answer = run(command, arguments);
    EXPECT_EQ(answer["ok"], true) << command << " " << answer;
    return answer["resultat"].is_string() ? parse_or_discarded(answer["resultat"].get<std::string>())
                                          : Json();
  }

 private:
  testing_support::ScopedEnv data_;
  testing_support::ScopedEnv documents_;
  test_support::ChildProcess cli_;
};

Json snapshot() {
  return {{"identifiant_paquet", "com.veldor.solvane"},
          {"comptes",
           Json::array({{{"id", "c-gest"},
                         {"identifiant", "gest"},
                         {"nom_complet", "Awa Diallo"},
                         {"role", "gestionnaire"},
                         {"sel_hex", "00"},
                         {"pin_hash_hex", "pin-gest"},
                         {"mot_de_passe_hash_hex", ""},
                         {"actif", true}}})},
          {"invitations", Json::array()},
          {"tables", {{"module1", Json::array()}}},
          {"tombstones", Json::array()}};
}

Json save_arguments() {
  return {{"dossierApp", "VELDOR"},
          {"nomFichier", "recu.pdf"},
          {"contenuBase64", kSavedBase64},
          {"ouvrirApres", false}};
}

class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.why_not_mounted().empty()) {
      GTEST_SKIP() << "impossible de monter un tmpfs pour le test : " << disk_.why_not_mounted();
    }
  }
  [[nodiscard]] std::filesystem::path state_folder() const {
    return disk_.path() / "donnees" / "VELDOR" / "com.veldor.solvane";
  }
  [[nodiscard]] std::filesystem::path saved_file() const {
    return disk_.path() / "utilisateur" / "Documents" / "VELDOR" / "recu.pdf";
  }
  // Starts sharing, signs a phone in and has it send one change.
  std::uint16_t share_one_change(HostCli& host, std::string& token) {
    const Json status = host.result("demarrer_serveur_wifi",
                                    {{"port", http::free_port()}, {"snapshotJson", snapshot().dump()}});
    const auto port = status["port"].get<std::uint16_t>();
    const http::Reply login =
        http::post(port, "/api/wifi/login", R"({"identifiant":"gest","pin_hash_hex":"pin-gest"})");
    EXPECT_EQ(login.status, 200) << login.body;
    token = login.json().value("token", "");
    const http::Reply change = http::post(
        port, "/api/wifi/mutate",
        R"({"op_uuid":"op-1","type":"upsert","table":"module1","record":{"id":"r-1"}})", token);
    EXPECT_EQ(change.status, 200) << change.body;
    return port;
  }
  static void expect_state_write_refused(const Json& answer, std::string_view what) {
    EXPECT_EQ(answer["ok"], false) << what << " " << answer;
    EXPECT_TRUE(answer.value("erreur", "").starts_with(kStateWriteError)) << what << " " << answer;
  }

  SmallDisk disk_;
};

TEST_F(DiskFaults, AFullDiskRefusesEveryWriteAndLosesNothing) {
  HostCli host(disk_.path());
  std::string token;
  const std::uint16_t port = share_one_change(host, token);
  const Json pulled = host.result("tirer_mutations_wifi")["mutations"];
  ASSERT_EQ(pulled.size(), 1U);
  const std::string leaving =
      http::post(port, "/api/wifi/login", R"({"identifiant":"gest","pin_hash_hex":"pin-gest"})")
          .json()
          .value("token", "");

  disk_.fill();
  // The owner's acknowledgement cannot be written: the change stays to be handed over.
  expect_state_write_refused(host.run("acquitter_mutations_wifi", {{"opUuids", {"op-1"}}}),
                             "acquittement");
  EXPECT_EQ(host.result("tirer_mutations_wifi")["mutations"], pulled);
  expect_state_write_refused(host.run("maj_snapshot_wifi", {{"snapshotJson", snapshot().dump()}}),
                             "publication");
  // A revocation holds at once, and the owner is told it would not survive a restart.
  expect_state_write_refused(host.run("revoquer_session_wifi", {{"token", token}}), "révocation");
  EXPECT_EQ(http::get(port, "/api/wifi/snapshot", token).status, 401);
  // Signing out ends the session at once but is not reported done; signing in is refused.
  EXPECT_EQ(http::post(port, "/api/wifi/logout", "", leaving).status, 503);
  EXPECT_EQ(http::get(port, "/api/wifi/snapshot", leaving).status, 401);
  EXPECT_EQ(http::post(port, "/api/wifi/login", R"({"identifiant":"gest","pin_hash_hex":"pin-gest"})")
                .status,
            503);
  EXPECT_TRUE(
      host.result("etat_serveur_wifi").value("erreur_ecriture", "").starts_with(kStateWriteError));

  // A user's file is not reported saved, and no half of it is left.
  std::filesystem::create_directories(saved_file().parent_path());
  const Json save = host.run("enregistrer_fichier_local", save_arguments());
  EXPECT_EQ(save["ok"], false) << save;
  EXPECT_EQ(save.value("erreur", ""), "Écriture fichier impossible : No space left on device");
  EXPECT_FALSE(std::filesystem::exists(saved_file()));

  // Sharing stops, says its last write failed, and does not start again on a full disk.
  expect_state_write_refused(host.run("arreter_serveur_wifi"), "arrêt");
  const Json start = host.run("demarrer_serveur_wifi", {{"port", http::free_port()},
                                                        {"snapshotJson", snapshot().dump()}});
  EXPECT_EQ(start.value("erreur", ""),
            "Impossible d'ouvrir le port Wi-Fi local : dossier de données non inscriptible (" +
                state_folder().string() + ").");

  disk_.free_space();
  EXPECT_EQ(host.run("acquitter_mutations_wifi", {{"opUuids", {"op-1"}}})["resultat"],
            R"({"ok":true,"restantes":0})");
  EXPECT_EQ(host.run("enregistrer_fichier_local", save_arguments())["resultat"],
            saved_file().string());
  std::ifstream saved(saved_file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), kSavedBytes);
  EXPECT_EQ(host.run("demarrer_serveur_wifi", {{"port", http::free_port()},
                                               {"snapshotJson", snapshot().dump()}})["ok"],
            true);
}

TEST_F(DiskFaults, AReadOnlyDataFolderRefusesEveryWriteAndKeepsTheQueue) {
  {
    HostCli host(disk_.path());
    std::string token;
    share_one_change(host, token);
    EXPECT_EQ(host.run("arreter_serveur_wifi")["ok"], true);
  }
  std::filesystem::create_directories(saved_file().parent_path());
  ASSERT_TRUE(disk_.make_read_only()) << std::strerror(errno);

  HostCli host(disk_.path());
  const Json start = host.run("demarrer_serveur_wifi", {{"port", http::free_port()},
                                                        {"snapshotJson", snapshot().dump()}});
  EXPECT_EQ(start.value("erreur", ""),
            "Impossible d'ouvrir le port Wi-Fi local : dossier de données non inscriptible (" +
                state_folder().string() + ").");
  // What the phone sent before is still there for the owner, and stays.
  const Json pulled = host.result("tirer_mutations_wifi")["mutations"];
  ASSERT_EQ(pulled.size(), 1U);
  EXPECT_EQ(pulled[0]["op_uuid"], "op-1");
  expect_state_write_refused(host.run("acquitter_mutations_wifi", {{"opUuids", {"op-1"}}}),
                             "acquittement");
  EXPECT_EQ(host.result("tirer_mutations_wifi")["mutations"], pulled);
  expect_state_write_refused(host.run("maj_snapshot_wifi", {{"snapshotJson", snapshot().dump()}}),
                             "publication");
  expect_state_write_refused(host.run("revoquer_session_wifi", {{"token", "inconnu"}}),
                             "révocation");

  const Json save = host.run("enregistrer_fichier_local", save_arguments());
  EXPECT_EQ(save.value("erreur", ""), "Écriture fichier impossible : Read-only file system");
  EXPECT_FALSE(std::filesystem::exists(saved_file()));
}

}  // namespace
}  // namespace solvane::host

// Skipped tests make the program answer 77, which ctest shows as skipped:
// a test that could not mount its disk never counts as passed.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  if (failed != 0) return failed;
  return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0
             ? solvane::host::kSkippedExitCode
             : 0;
}
