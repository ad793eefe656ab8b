#include "solvane/team_server/server.hpp"

#include <atomic>
#include <condition_variable>
#include <map>
#include <system_error>

#include "mutations.hpp"
#include "routes.hpp"
#include "sessions.hpp"
#include "snapshot.hpp"
#include "state_file.hpp"
#include "static_files.hpp"
#include "transport.hpp"

namespace solvane::team_server {

namespace {

constexpr std::chrono::milliseconds kIdlePause{30};
constexpr std::chrono::milliseconds kFailurePause{60};

}  // namespace

namespace detail {

// Shared by the server object, its accept thread and every connection thread,
// so that a connection still being answered never outlives what it uses.
struct ServerShared {
  explicit ServerShared(TeamServerOptions opts) : options(with_defaults(std::move(opts))) {}

  static TeamServerOptions with_defaults(TeamServerOptions opts) {
    if (!opts.now_ms) opts.now_ms = system_now_ms;
    if (!opts.random) opts.random = os_random_bytes;
    return opts;
  }

  Context context(TeamState& locked_state, std::string_view peer = {}) const {
    return {locked_state, options.random, options.app_data_dir, options.now_ms(), peer};
  }

  // False when the connection would pass a cap: it is then closed at once.
  bool connection_started(const std::string& peer) {
    const std::lock_guard lock(connections_mutex);
    if (connections >= options.limits.max_connections) return false;
    int& from_peer = connections_by_peer[peer];
    if (from_peer >= options.limits.max_connections_per_peer) return false;
    ++from_peer;
    ++connections;
    return true;
  }
  void connection_ended(const std::string& peer) {
    const std::lock_guard lock(connections_mutex);
    if (const auto it = connections_by_peer.find(peer); it != connections_by_peer.end()) {
      if (--it->second <= 0) connections_by_peer.erase(it);
    }
    if (--connections == 0) connections_done.notify_all();
  }
  void wait_for_connections() {
    std::unique_lock lock(connections_mutex);
    connections_done.wait(lock, [this] { return connections == 0; });
  }

  const TeamServerOptions options;
  std::mutex state_mutex;
  TeamState state;
  std::atomic<bool> accepting{false};

  std::mutex connections_mutex;
  std::condition_variable connections_done;
  int connections = 0;
  std::map<std::string, int> connections_by_peer;
  std::atomic<std::size_t> buffered_bytes{0};
};

}  // namespace detail

namespace {

using detail::ServerShared;

// The connection's share of the buffered request bytes, given back when it ends.
class BudgetedSource final : public ByteSource {
 public:
  BudgetedSource(ByteSource& inner, ServerShared& shared) : inner_(inner), shared_(shared) {}
  BudgetedSource(const BudgetedSource&) = delete;
  BudgetedSource& operator=(const BudgetedSource&) = delete;
  ~BudgetedSource() override { shared_.buffered_bytes -= held_; }
  [[nodiscard]] bool exceeded() const { return exceeded_; }

  std::ptrdiff_t read(char* into, std::size_t size) override {
    const std::size_t before = shared_.buffered_bytes.fetch_add(size);
    held_ += size;
    if (before + size > shared_.options.limits.max_buffered_request_bytes) {
      exceeded_ = true;
      return -1;
    }
    const std::ptrdiff_t n = inner_.read(into, size);
    const std::size_t unused = n > 0 ? size - static_cast<std::size_t>(n) : size;
    shared_.buffered_bytes -= unused;
    held_ -= unused;
    return n;
  }

 private:
  ByteSource& inner_;
  ServerShared& shared_;
  std::size_t held_ = 0;
  bool exceeded_ = false;
};

Deadline deadline_after(std::chrono::milliseconds span) {
  return std::chrono::steady_clock::now() + span;
}

void answer(const ServerShared& shared, const Socket& connection, const Response& response,
            bool with_body) {
  const Deadline deadline = deadline_after(shared.options.limits.send_deadline);
  if (!with_body || !response.tail) {
    send_all(connection, serialize(response, with_body), deadline);
    return;
  }
  std::string head = serialize_head(response);
  head += response.body;
  if (send_all(connection, head, deadline)) send_all(connection, *response.tail, deadline);
}

void serve_connection(ServerShared& shared, Socket connection, std::string_view peer) {
  if (!prepare_connection(connection)) return;
  std::optional<Request> request;
  {
    SocketSource socket_source(connection, deadline_after(shared.options.limits.read_deadline));
    BudgetedSource source(socket_source, shared);
    request = read_request(source);
    // Cut short for want of memory: not answered as if it were whole.
    if (source.exceeded()) return;
  }
  if (!request) return;
  switch (classify(*request)) {
    case Route::kOptions:
      answer(shared, connection, options_response(), true);
      break;
    case Route::kMethodNotAllowed:
      answer(shared, connection, method_not_allowed_response(), true);
      break;
    case Route::kStatic:
      answer(shared, connection, serve_static(shared.options.assets.get(), request->path),
             request->method != "HEAD");
      break;
    case Route::kApi: {
      // The lock covers the state only: a slow reader must not hold up the others.
      Response response;
      {
        const std::lock_guard lock(shared.state_mutex);
        Context context = shared.context(shared.state, peer);
        response = handle_api(context, *request);
      }
      request.reset();
      answer(shared, connection, response, true);
      break;
    }
  }
  close_connection(connection);
}

void start_connection_thread(const std::shared_ptr<ServerShared>& shared, Socket connection,
                             std::string peer) {
  if (!shared->connection_started(peer)) return;
  try {
    std::thread([shared, connection = std::move(connection), peer]() mutable {
      try {
        serve_connection(*shared, std::move(connection), peer);
      } catch (...) {
        // Memory or any other failure ends this connection only.
      }
      shared->connection_ended(peer);
    }).detach();
  } catch (...) {
    // No thread to be had: the connection is closed with the closure that held it.
    shared->connection_ended(peer);
  }
}

void accept_loop(const std::shared_ptr<ServerShared>& shared, const Socket& listener) {
  while (shared->accepting.load()) {
    Socket connection;
    std::string peer;
    switch (accept_connection(listener, connection, peer)) {
      case AcceptStatus::kAccepted:
        start_connection_thread(shared, std::move(connection), std::move(peer));
        break;
      case AcceptStatus::kNoneWaiting:
        wait_for_connection(listener, kIdlePause);
        break;
      case AcceptStatus::kFailed:
        std::this_thread::sleep_for(kFailurePause);
        break;
    }
  }
}

std::string status_of(const TeamState& state, std::int64_t now_ms) {
  Json status = Json::object();
  status["actif"] = state.running;
  status["ip"] = state.ip;
  status["port"] = state.port;
  status["url_base"] =
      state.running ? "http://" + state.ip + ":" + std::to_string(state.port) : std::string();
  status["sessions"] = active_sessions_json(state, now_ms);
  status["revision"] = state.revision;
  // Only when there is something for the desktop to show: changes are refused
  // while the file cannot be written.
  if (!state.write_error.empty()) status["erreur_ecriture"] = state.write_error;
  if (!state.set_aside_file.empty()) status["fichier_etat_ecarte"] = state.set_aside_file;
  return dump_compact(status);
}

}  // namespace

TeamServer::TeamServer(TeamServerOptions options)
    : shared_(std::make_shared<ServerShared>(std::move(options))) {}

TeamServer::~TeamServer() {
  stop();
  shared_->wait_for_connections();
}

TextOutcome TeamServer::start(std::uint16_t port, std::string_view snapshot_json) {
  Json snapshot = parse_or_discarded(snapshot_json);
  if (!snapshot.is_discarded()) {
    const std::lock_guard lock(shared_->state_mutex);
    const Context context = shared_->context(shared_->state);
    apply_snapshot(shared_->state, std::move(snapshot));
    load_state_file(shared_->state, shared_->options.app_data_dir, context.now_ms);
    // The file's sessions answer to the accounts just published.
    end_sessions_without_active_account(shared_->state);
  }

  const std::lock_guard lifecycle(lifecycle_mutex_);
  if (accept_thread_.joinable()) return {true, status_json()};
  ListenOutcome listener = open_listener(port);
  if (!listener.error.empty()) return {false, listener.error};
  const std::string ip = choose_local_address(shared_->options.address_probes);
  {
    const std::lock_guard lock(shared_->state_mutex);
    shared_->state.ip = ip;
    shared_->state.port = listener.port;
    shared_->state.running = true;
  }
  shared_->accepting = true;
  try {
    accept_thread_ = std::thread(
        [shared = shared_, socket = std::move(listener.socket)] { accept_loop(shared, socket); });
  } catch (const std::system_error& error) {
    shared_->accepting = false;
    const std::lock_guard lock(shared_->state_mutex);
    shared_->state.running = false;
    return {false, std::string("Impossible d'ouvrir le port Wi-Fi local : ") + error.what()};
  }
  return {true, status_json()};
}

void TeamServer::stop() {
  const std::lock_guard lifecycle(lifecycle_mutex_);
  shared_->accepting = false;
  {
    const std::lock_guard lock(shared_->state_mutex);
    shared_->state.running = false;
  }
  // Within one accept pause; the listener closes with the thread.
  if (accept_thread_.joinable()) accept_thread_.join();
}

std::string TeamServer::status_json() const {
  const std::lock_guard lock(shared_->state_mutex);
  return status_of(shared_->state, shared_->options.now_ms());
}

TextOutcome TeamServer::publish_snapshot(std::string_view snapshot_json) {
  std::string error;
  std::optional<Json> snapshot = parse_checked(snapshot_json, error);
  if (!snapshot) return {false, "Snapshot JSON invalide : " + error};
  const std::lock_guard lock(shared_->state_mutex);
  // Sessions ended by the new accounts stay ended after a restart.
  if (apply_snapshot(shared_->state, std::move(*snapshot))) {
    save_state(shared_->context(shared_->state));
  }
  Json answer = Json::object();
  answer["ok"] = true;
  answer["revision"] = shared_->state.revision;
  return {true, dump_compact(answer)};
}

std::string TeamServer::pull_json() {
  const std::lock_guard lock(shared_->state_mutex);
  Context context = shared_->context(shared_->state);
  return dump_compact(pull(context));
}

void TeamServer::revoke_session(std::string_view token) {
  const std::lock_guard lock(shared_->state_mutex);
  const Context context = shared_->context(shared_->state);
  revoke_token(shared_->state, token);
  save_state(context);
}

}  // namespace solvane::team_server
