// The local-network team server: collaborators' browsers join the principal
// device over HTTP/1.1. One object per process; its methods are the host
// commands' operations and may be called from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solvane/team_server/asset_source.hpp"

namespace solvane::team_server {

namespace detail {
struct ServerShared;
}

// Milliseconds since 1970-01-01 UTC.
using Clock = std::function<std::int64_t()>;
// Fills the span with unpredictable bytes; may throw when the source fails.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;

std::int64_t system_now_ms();
// getrandom(), else /dev/urandom; throws std::system_error when both fail.
void os_random_bytes(std::span<std::uint8_t> out);
// Where per-user application data lives: $LOCALAPPDATA, else $XDG_DATA_HOME,
// else ~/.local/share; nothing when none can be found.
std::optional<std::filesystem::path> default_app_data_dir();

inline const std::vector<std::string>& default_address_probes() {
  static const std::vector<std::string> probes = {
      "192.168.1.1:80", "192.168.0.1:80", "192.168.137.1:80", "192.168.43.1:80",
      "10.0.0.1:80",    "172.16.0.1:80",  "8.8.8.8:80"};
  return probes;
}

// What one process gives to connections (one thread each), sized for dozens
// of phones whose browsers open a few connections at once; one address may
// also stand for several devices behind a shared access point.
inline constexpr int kMaxConnections = 128;
// An eighth of the whole: a few addresses cannot fill it between them.
inline constexpr int kMaxConnectionsPerPeer = 16;
// Kept for addresses that hold no connection yet, so that a device arriving
// finds room however many the others hold; when even these are taken, the
// connection that has waited longest for its request is closed to make room.
inline constexpr int kConnectionsKeptForNewPeers = 16;
// Request bytes held at once by all connections: eight largest bodies.
inline constexpr std::size_t kMaxBufferedRequestBytes = std::size_t{32} << 20;
// A whole request must arrive within this, however slowly it trickles in.
inline constexpr std::chrono::milliseconds kRequestReadDeadline{60'000};
// Time to send a whole answer: the largest snapshot to a phone on weak Wi-Fi.
inline constexpr std::chrono::milliseconds kAnswerSendDeadline{120'000};

struct ServerLimits {
  int max_connections = kMaxConnections;
  int max_connections_per_peer = kMaxConnectionsPerPeer;
  int connections_kept_for_new_peers = kConnectionsKeptForNewPeers;
  std::size_t max_buffered_request_bytes = kMaxBufferedRequestBytes;
  std::chrono::milliseconds read_deadline = kRequestReadDeadline;
  std::chrono::milliseconds send_deadline = kAnswerSendDeadline;
};

struct TeamServerOptions {
  // No assets: the start page answers "index.html introuvable".
  std::shared_ptr<const AssetSource> assets;
  Clock now_ms = system_now_ms;
  RandomSource random = os_random_bytes;
  // Folder that holds VELDOR/<package>/wifi_state.json; none means no state file.
  std::optional<std::filesystem::path> app_data_dir = default_app_data_dir();
  // UDP destinations used to learn the address on the local network.
  std::vector<std::string> address_probes = default_address_probes();
  ServerLimits limits;
  // The port tried first when start() is asked for port 0.
  std::uint16_t default_port = 47820;
};

// A host command's answer: the result text when ok, else the French error.
struct TextOutcome {
  bool ok = true;
  std::string text;
};

class TeamServer {
 public:
  explicit TeamServer(TeamServerOptions options = {});
  // Stops the server and waits for the connections being answered.
  ~TeamServer();
  TeamServer(const TeamServer&) = delete;
  TeamServer& operator=(const TeamServer&) = delete;

  // Publishes the snapshot (when it parses) and merges the state file, then
  // listens unless already running; answers the status JSON text. Refused
  // when the state file's folder cannot be written.
  TextOutcome start(std::uint16_t port, std::string_view snapshot_json);
  // Stops listening, then writes the state file when it was listening; the
  // error says when that failed.
  TextOutcome stop();
  [[nodiscard]] std::string status_json() const;
  // Answers {"ok":true,"revision":n}, "Snapshot JSON invalide : " + detail,
  // or the state file's write error (the snapshot then holds in memory only).
  TextOutcome publish_snapshot(std::string_view snapshot_json);
  // Hands over the queued changes, kept until acknowledged, and the accounts
  // and invitations a phone changed that the owner has not published back.
  std::string pull_json();
  // Forgets the changes the owner has stored: {"ok":true,"restantes":n}, or
  // the state file's write error with the queue unchanged.
  TextOutcome acknowledge_changes(const std::vector<std::string>& op_uuids);
  // Ends the token's sessions at once; the error says when that could not be written.
  TextOutcome revoke_session(std::string_view token);

 private:
  // True when it was listening.
  bool stop_listening();

  std::shared_ptr<detail::ServerShared> shared_;
  std::mutex lifecycle_mutex_;  // orders start and stop; never the state lock
  std::thread accept_thread_;
};

}  // namespace solvane::team_server
