// A team server loaded with a snapshot of many records, for measuring with
// wrk: scripts/bench-team-server. Prints its port, then runs until
// interrupted, pulling and republishing every 2 s as the principal does.
//   team_server_bench [port] [records] [state folder] [sans-tirage]
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "solvane/team_server/server.hpp"

namespace {

using Json = nlohmann::ordered_json;
using solvane::team_server::MapAssetSource;
using solvane::team_server::TeamServer;
using solvane::team_server::TeamServerOptions;

// Builds the starting snapshot: one table "module1" of `records` rows plus a single active
// account. Each row's id and op_uuid end in a twelve-digit number, 100000000000 + i, so row 7 ends
// in 100000000007 and every row stays distinct. Record versions cycle through 1 to 5.
Json bench_snapshot(int records) {
  Json rows = Json::array();
  for (int i = 0; i < records; ++i) {
    rows.push_back({{"id", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i)},
                    {"op_uuid", "10000000-0000-4000-8000-" + std::to_string(100000000000 + i)},
                    {"version_enregistrement", 1 + i % 5},
                    {"cree_le", "2024-03-01T08:00:00.000Z"},
                    {"modifie_le", "2024-03-02T09:30:00.000Z"},
                    {"est_exemple", false},
                    {"est_formation", false},
                    {"code_quittance", "QT-" + std::to_string(i)},
                    {"nom_complet", "Famille numéro " + std::to_string(i)},
                    {"ruelle", "Ruelle " + std::to_string(i % 40)},
                    {"montant", 2500 + i},
                    {"date_paiement", "12/03/2024"},
                    {"observations", "Cotisation mensuelle réglée en espèces au trésorier."}});
  }
  Json account = {{"id", "c-gest"},
                  {"identifiant", "gest"},
                  {"nom_complet", "Gestion"},
                  {"role", "gestionnaire"},
                  {"sel_hex", "00"},
                  {"pin_hash_hex", "pin-gest"},
                  {"mot_de_passe_hash_hex", ""},
                  {"actif", true}};
  return {{"app_nom", "VELDOR Solvane Pro"},
          {"app_version", "2.1.0"},
          {"identifiant_paquet", "com.veldor.solvane"},
          {"structure", {{"nomOrganisme", "Association du quartier"}}},
          {"comptes", Json::array({account})},
          {"invitations", Json::array()},
          {"tables", {{"module1", rows}}},
          {"tombstones", Json::array()}};
}

}  // namespace

int main(int argc, char** argv) {
  // Port 0 lets the server choose, starting from its default port, so the real port is read back
  // from start()'s answer below.
  const int port = argc > 1 ? std::atoi(argv[1]) : 0;
  const int records = argc > 2 ? std::atoi(argv[2]) : 2000;
  const char* state_dir = argc > 3 ? argv[3] : nullptr;
  // "sans-tirage": the principal never pulls, so accepted changes pile up in the queue.
  const std::string mode = argc > 4 ? argv[4] : "";
  // Both modes come from the same fourth argument, so "sans-tirage" and "sans-plafond" cannot be
  // combined in one run.
  const bool pulls = mode != "sans-tirage";
  // "sans-plafond": wrk opens every connection from 127.0.0.1, which the
  // per-address cap (meant for dozens of phones) would refuse past 16.
  const bool capped = mode != "sans-plafond";

  // SIGINT and SIGTERM are blocked before the server creates any thread, so every thread inherits
  // the mask. The signals then stay pending until sigwait below takes them, instead of ending the
  // process at once.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  TeamServerOptions options;
  options.assets = std::make_shared<MapAssetSource>(MapAssetSource::Files{
      {"index.html",
       "<!doctype html><html><head><title>Solvane</title></head><body></body></html>"}});
  options.app_data_dir =
      state_dir != nullptr ? std::optional<std::filesystem::path>(state_dir) : std::nullopt;
  // Both caps rise to 1024, letting all of wrk's connections from the one loopback address
  // through.
  if (!capped) {
    options.limits.max_connections = 1024;
    options.limits.max_connections_per_peer = 1024;
  }
  TeamServer server(std::move(options));
  // Dumped once and reused, so each republish sends the same text as the start.
  const std::string snapshot = bench_snapshot(records).dump();
  const auto started = server.start(static_cast<std::uint16_t>(port), snapshot);
  if (!started.ok) {
    std::cerr << started.text << '\n';
    return 1;
  }
  // std::endl flushes, so a script reading standard output gets the port as soon as the server
  // listens.
  std::cout << Json::parse(started.text)["port"].get<int>() << std::endl;

  std::atomic<bool> running{true};
  std::thread principal([&] {
    // Without pulls the loop never runs and the thread ends at once, while main still waits for a
    // signal.
    while (running && pulls) {
      // Twenty 100 ms naps instead of one 2 s sleep, so that after a signal the join waits at most
      // about 100 ms.
      for (int i = 0; i < 20 && running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // As the desktop does: store, acknowledge, publish.
      std::vector<std::string> stored;
      // Every pulled change's op_uuid is acknowledged, so the queue empties each cycle; the
      // outcomes are ignored.
      for (const Json& change : Json::parse(server.pull_json())["mutations"]) {
        stored.push_back(change["op_uuid"].get<std::string>());
      }
      (void)server.acknowledge_changes(stored);
      (void)server.publish_snapshot(snapshot);
    }
  });
  // main returns only after the principal thread has joined; the server is then stopped by its
  // destructor.
  int signal = 0;
  sigwait(&stop_signals, &signal);
  running = false;
  principal.join();
  return 0;
}
