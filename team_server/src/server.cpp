#include "solvane/team_server/server.hpp"

#include <atomic>
#include <condition_variable>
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

  Context context(TeamState& locked_state) const {
    return {locked_state, options.random, options.app_data_dir, options.now_ms()};
  }

  void connection_started() {
    const std::lock_guard lock(connections_mutex);
    ++connections;
  }
  void connection_ended() {
    const std::lock_guard lock(connections_mutex);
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
};

}  // namespace detail

namespace {

using detail::ServerShared;

void answer(const Socket& connection, const Response& response, bool with_body) {
  send_all(connection, serialize(response, with_body));
}

void serve_connection(ServerShared& shared, Socket connection) {
  if (!prepare_connection(connection)) return;
  SocketSource source(connection);
  const std::optional<Request> request = read_request(source);
  if (!request) return;
  switch (classify(*request)) {
    case Route::kOptions:
      answer(connection, options_response(), true);
      break;
    case Route::kMethodNotAllowed:
      answer(connection, method_not_allowed_response(), true);
      break;
    case Route::kStatic:
      answer(connection, serve_static(shared.options.assets.get(), request->path),
             request->method != "HEAD");
      break;
    case Route::kApi: {
      // Held until the answer is written, so answers follow the order of effects.
      const std::lock_guard lock(shared.state_mutex);
      Context context = shared.context(shared.state);
      answer(connection, handle_api(context, *request), true);
      break;
    }
  }
  close_connection(connection);
}

void start_connection_thread(const std::shared_ptr<ServerShared>& shared, Socket connection) {
  shared->connection_started();
  try {
    std::thread([shared, connection = std::move(connection)]() mutable {
      try {
        serve_connection(*shared, std::move(connection));
      } catch (...) {
        // Memory or any other failure ends this connection only.
      }
      shared->connection_ended();
    }).detach();
  } catch (...) {
    // No thread to be had: the connection is closed with the closure that held it.
    shared->connection_ended();
  }
}

void accept_loop(const std::shared_ptr<ServerShared>& shared, const Socket& listener) {
  while (shared->accepting.load()) {
    Socket connection;
    switch (accept_connection(listener, connection)) {
      case AcceptStatus::kAccepted:
        start_connection_thread(shared, std::move(connection));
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
  const Json snapshot = parse_or_discarded(snapshot_json);
  if (!snapshot.is_discarded()) {
    const std::lock_guard lock(shared_->state_mutex);
    const Context context = shared_->context(shared_->state);
    apply_snapshot(shared_->state, snapshot);
    load_state_file(shared_->state, shared_->options.app_data_dir, context.now_ms);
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
  const std::optional<Json> snapshot = parse_checked(snapshot_json, error);
  if (!snapshot) return {false, "Snapshot JSON invalide : " + error};
  const std::lock_guard lock(shared_->state_mutex);
  apply_snapshot(shared_->state, *snapshot);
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
