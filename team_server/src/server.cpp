#include "solvane/team_server/server.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <set>
#include <system_error>

#include "group_commit.hpp"
#include "mutations.hpp"
#include "routes.hpp"
#include "sessions.hpp"
#include "snapshot.hpp"
#include "state_file.hpp"
#include "state_lock.hpp"
#include "static_files.hpp"
#include "transport.hpp"
#include "worker_pool.hpp"

namespace solvane::team_server {

namespace {

constexpr std::chrono::milliseconds kIdlePause{30};
constexpr std::chrono::milliseconds kFailurePause{60};
// How long a connection thread with nothing to do is kept for the next one.
constexpr std::chrono::milliseconds kIdleWorkerLifetime{30'000};

}  // namespace

namespace detail {

// Shared by the server object and its accept thread; the connection threads
// belong to `workers`, which ends them before anything else here goes.
struct ServerShared {
  explicit ServerShared(TeamServerOptions opts)
      : options(with_defaults(std::move(opts))),
        // As many threads as connections may be open: every connection taken
        // in has its own thread at once, so slow ones never hold up the others.
        workers(static_cast<std::size_t>(std::max(1, options.limits.max_connections)),
                kIdleWorkerLifetime) {}

  static TeamServerOptions with_defaults(TeamServerOptions opts) {
    if (!opts.now_ms) opts.now_ms = system_now_ms;
    if (!opts.random) opts.random = os_random_bytes;
    return opts;
  }

  Context context(TeamState& locked_state, std::string_view peer = {}) const {
    return {locked_state, options.random, options.app_data_dir, options.now_ms(), peer};
  }

  // The connection's number, or nothing when it would pass a cap: it is
  // then closed at once. `socket` stays open while the connection reads.
  std::optional<std::uint64_t> connection_started(const std::string& peer, const Socket& socket) {
    const std::lock_guard lock(connections_mutex);
    const ServerLimits& limits = options.limits;
    const auto it = connections_by_peer.find(peer);
    const int from_peer = it == connections_by_peer.end() ? 0 : it->second;
    if (from_peer >= limits.max_connections_per_peer) return std::nullopt;
    // The last ones are for addresses holding none.
    if (from_peer > 0 &&
        connections >= limits.max_connections - limits.connections_kept_for_new_peers) {
      return std::nullopt;
    }
    if (connections >= limits.max_connections && !cut_oldest_reader()) return std::nullopt;
    const std::uint64_t id = ++last_connection;
    held.emplace(id, Held{peer, &socket});
    ++connections_by_peer[peer];
    ++connections;
    return id;
  }
  // Its request is read: it is no longer the slow one to be cut.
  void reading_ended(std::uint64_t id) {
    const std::lock_guard lock(connections_mutex);
    if (const auto it = held.find(id); it != held.end()) it->second.reading = false;
  }
  void connection_ended(std::uint64_t id) {
    const std::lock_guard lock(connections_mutex);
    if (const auto it = held.find(id); it != held.end()) release(it);
  }
  void wait_for_connections() {
    std::unique_lock lock(connections_mutex);
    connections_done.wait(lock, [this] { return connections == 0; });
  }

  // A connection taken in and not yet ended or cut.
  struct Held {
    std::string peer;
    const Socket* socket;
    bool reading = true;
  };
  using HeldConnections = std::map<std::uint64_t, Held>;

  // With `connections_mutex` held.
  void release(HeldConnections::iterator it) {
    if (const auto peer = connections_by_peer.find(it->second.peer);
        peer != connections_by_peer.end() && --peer->second <= 0) {
      connections_by_peer.erase(peer);
    }
    held.erase(it);
    if (--connections == 0) connections_done.notify_all();
  }
  // The connection that has waited longest for its request is cut, its read
  // ending as if its peer had gone; false when every one is being answered.
  bool cut_oldest_reader() {
    for (auto it = held.begin(); it != held.end(); ++it) {  // in their order of arrival
      if (!it->second.reading) continue;
      cut_connection(*it->second.socket);
      release(it);
      return true;
    }
    return false;
  }

  const TeamServerOptions options;
  StateLock state_mutex;
  TeamState state;
  std::atomic<bool> accepting{false};

  std::mutex connections_mutex;
  std::condition_variable connections_done;
  int connections = 0;
  std::map<std::string, int> connections_by_peer;
  HeldConnections held;
  std::uint64_t last_connection = 0;
  std::atomic<std::size_t> buffered_bytes{0};
  GroupCommit changes;
  // Last, so that it is the first to go: it waits for its threads.
  WorkerPool workers;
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

// An answer as it goes out: the head and body in one piece, then the large
// part kept between requests, sent without copying.
struct Outgoing {
  std::string bytes;
  std::shared_ptr<const std::string> tail;
};

Outgoing outgoing(const Response& response, bool with_body) {
  if (!with_body || !response.tail) return {serialize(response, with_body), nullptr};
  std::string head = serialize_head(response);
  head += response.body;
  return {std::move(head), response.tail};
}

// Nothing when the state is busy and `may_wait` is false.
std::optional<Outgoing> answer_to(ServerShared& shared, const Request& request,
                                  std::string_view peer, bool may_wait) {
  switch (classify(request)) {
    case Route::kOptions:
      return outgoing(options_response(), true);
    case Route::kMethodNotAllowed:
      return outgoing(method_not_allowed_response(), true);
    case Route::kStatic:
      return outgoing(serve_static(shared.options.assets.get(), request.path),
                      request.method != "HEAD");
    case Route::kApi:
      break;
  }
  // A waiting guesser is refused before anything of its body is read.
  if (auto refused =
          refuse_waiting_guesser(shared.state.guesses, request, peer, shared.options.now_ms())) {
    return outgoing(*refused, true);
  }
  // Read once, and outside the lock: however it is built, a body holds up no one else.
  const RequestBody body = read_body(request);
  if (is_change(request)) {
    // It waits for the disk: never on the accepting thread.
    if (!may_wait) return std::nullopt;
    const auto apply = [&](ChangeBatch& batch) {
      Context context = shared.context(shared.state, peer);
      return apply_mutation(context, request, body, batch);
    };
    const auto write = [&shared](ChangeBatch& batch) {
      Context context = shared.context(shared.state);
      return write_changes(context, batch);
    };
    return outgoing(shared.changes.submit(shared.state_mutex, apply, write), true);
  }
  // The lock covers the state only: a slow reader must not hold up the others.
  if (may_wait) {
    shared.state_mutex.lock_for_device();
  } else if (!shared.state_mutex.try_lock_for_device()) {
    return std::nullopt;
  }
  Response response;
  {
    const std::lock_guard lock(shared.state_mutex, std::adopt_lock);
    Context context = shared.context(shared.state, peer);
    response = handle_api(context, request, body);
  }
  return outgoing(response, true);
}

void finish(const ServerShared& shared, Socket& connection, const Outgoing& answer,
            std::size_t already_sent, bool more_may_follow) {
  const Deadline deadline = deadline_after(shared.options.limits.send_deadline);
  if (!send_all(connection, std::string_view(answer.bytes).substr(already_sent), deadline)) return;
  if (answer.tail && !send_all(connection, *answer.tail, deadline)) return;
  close_connection(connection, more_may_follow);
}

// Request bytes already read, given back before the socket's own.
class ArrivedFirst final : public ByteSource {
 public:
  ArrivedFirst(std::string_view arrived, ByteSource* then) : arrived_(arrived), then_(then) {}
  std::ptrdiff_t read(char* into, std::size_t size) override {
    if (arrived_.empty()) return then_ != nullptr ? then_->read(into, size) : 0;
    const std::size_t n = std::min(size, arrived_.size());
    std::copy_n(arrived_.data(), n, into);
    arrived_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view arrived_;
  ByteSource* then_;
};

// One connection from its taking in to its closing. The thread that takes it
// in does what needs no waiting; another thread goes on from there.
struct Exchange {
  Exchange(Socket socket, std::string from) : connection(std::move(socket)), peer(std::move(from)) {}
  Socket connection;
  std::string peer;
  std::uint64_t id = 0;  // among the connections held
  std::string arrived;  // request bytes read so far
  std::optional<Outgoing> answer;  // built, and sent up to `sent`
  std::size_t sent = 0;
};

void serve_connection(ServerShared& shared, Exchange& exchange) {
  if (exchange.answer) {
    finish(shared, exchange.connection, *exchange.answer, exchange.sent, false);
    return;
  }
  std::optional<Request> request;
  {
    SocketSource socket_source(exchange.connection,
                               deadline_after(shared.options.limits.read_deadline));
    ArrivedFirst arrived(exchange.arrived, &socket_source);
    BudgetedSource source(arrived, shared);
    request = read_request(source);
    shared.reading_ended(exchange.id);
    // Cut short for want of memory: not answered as if it were whole.
    if (source.exceeded()) return;
  }
  exchange.arrived.clear();
  if (!request) return;
  std::optional<Outgoing> answer = answer_to(shared, *request, exchange.peer, true);
  const bool more_may_follow = request->more_may_follow;
  request.reset();
  if (answer) finish(shared, exchange.connection, *answer, 0, more_may_follow);
}

// Reading at once what the peer has already sent, a request that changes
// nothing is answered without a hand-over to another thread: a small answer
// then leaves before a woken thread could even start. Changes, whose writes
// wait for the disk, and the snapshot go to a connection thread.
constexpr std::size_t kAtOnceRequestBytes = 8192;
constexpr std::size_t kAtOnceAnswerBytes = 16384;

// True once the exchange is over; otherwise it is left for a connection thread.
bool answer_at_once(ServerShared& shared, Exchange& exchange) {
  if (!prepare_connection(exchange.connection)) return true;
  std::string buffer(kAtOnceRequestBytes, '\0');
  // A deadline already passed: only what has arrived is read.
  SocketSource now(exchange.connection, Deadline{});
  const std::ptrdiff_t n = now.read(buffer.data(), buffer.size());
  if (n <= 0) return false;
  buffer.resize(static_cast<std::size_t>(n));
  exchange.arrived = std::move(buffer);
  std::optional<Request> request;
  {
    ArrivedFirst arrived(exchange.arrived, nullptr);
    BudgetedSource source(arrived, shared);
    request = read_request(source);
    if (source.exceeded()) return false;
  }
  if (!request || request->more_may_follow || request->method == "POST") return false;
  // The snapshot is large, and built anew after each change: never on the accepting thread.
  if (request->path == "/api/wifi/snapshot") return false;
  std::optional<Outgoing> answer = answer_to(shared, *request, exchange.peer, false);
  if (!answer) return false;
  shared.reading_ended(exchange.id);
  exchange.arrived.clear();
  exchange.answer = std::move(answer);
  if (exchange.answer->tail || exchange.answer->bytes.size() > kAtOnceAnswerBytes) return false;
  exchange.sent = send_at_once(exchange.connection, exchange.answer->bytes);
  if (exchange.sent < exchange.answer->bytes.size()) return false;
  close_connection(exchange.connection, false);
  return true;
}

void take_in(ServerShared& shared, Socket connection, std::string peer) {
  auto exchange = std::make_shared<Exchange>(std::move(connection), std::move(peer));
  const std::optional<std::uint64_t> id =
      shared.connection_started(exchange->peer, exchange->connection);
  if (!id) return;
  exchange->id = *id;
  bool over = true;
  try {
    over = answer_at_once(shared, *exchange);
  } catch (...) {
    // Memory or any other failure ends this connection only.
  }
  // The pool does not outlive `shared`, so the task may point at it.
  if (!over && shared.workers.submit([&shared, exchange] {
        try {
          serve_connection(shared, *exchange);
        } catch (...) {
          // As above.
        }
        shared.connection_ended(exchange->id);
      })) {
    return;
  }
  // Over, or no thread to be had: the connection closes with the last holder.
  shared.connection_ended(exchange->id);
}

void accept_loop(const std::shared_ptr<ServerShared>& shared, const Socket& listener) {
  while (shared->accepting.load()) {
    Socket connection;
    std::string peer;
    switch (accept_connection(listener, connection, peer)) {
      case AcceptStatus::kAccepted:
        take_in(*shared, std::move(connection), std::move(peer));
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
  if (!state.lost_state_sections.empty()) {
    Json lost = Json::array();
    for (const std::string& section : state.lost_state_sections) lost.push_back(section);
    status["sections_etat_ecartees"] = std::move(lost);
  }
  return dump_compact(status);
}

}  // namespace

TeamServer::TeamServer(TeamServerOptions options)
    : shared_(std::make_shared<ServerShared>(std::move(options))) {}

TeamServer::~TeamServer() {
  stop_listening();
  shared_->wait_for_connections();
}

TextOutcome TeamServer::start(std::uint16_t port, std::string_view snapshot_json) {
  Json snapshot = parse_or_discarded(snapshot_json);
  if (!snapshot.is_discarded()) {
    const std::lock_guard lock(shared_->state_mutex);
    const Context context = shared_->context(shared_->state);
    apply_snapshot(shared_->state, std::move(snapshot));
    load_state_file(shared_->state, shared_->options.app_data_dir, context.now_ms);
    prune_sessions(shared_->state, context.now_ms);
    // The file's sessions answer to the accounts just published.
    end_sessions_without_active_account(shared_->state);
  }

  const std::lock_guard lifecycle(lifecycle_mutex_);
  if (accept_thread_.joinable()) return {true, status_json()};
  {
    // Nothing would be answered 200 without the state file: no sharing at all.
    const std::lock_guard lock(shared_->state_mutex);
    if (auto refusal = unwritable_data_folder(shared_->state, shared_->options.app_data_dir)) {
      return {false, "Impossible d'ouvrir le port Wi-Fi local : " + *refusal + "."};
    }
  }
  ListenOutcome listener = open_listener(port == 0 ? shared_->options.default_port : port);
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

TextOutcome TeamServer::stop() {
  if (!stop_listening()) return {true, {}};
  const std::lock_guard lock(shared_->state_mutex);
  if (save_state(shared_->context(shared_->state))) return {true, {}};
  return {false, shared_->state.write_error};
}

bool TeamServer::stop_listening() {
  const std::lock_guard lifecycle(lifecycle_mutex_);
  shared_->accepting = false;
  {
    const std::lock_guard lock(shared_->state_mutex);
    shared_->state.running = false;
  }
  // Within one accept pause; the listener closes with the thread.
  if (!accept_thread_.joinable()) return false;
  accept_thread_.join();
  return true;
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
  // Applied even so: a revocation takes effect at once. Written so that the
  // sessions it ends stay ended after a restart, or the owner is told.
  apply_snapshot(shared_->state, std::move(*snapshot));
  if (!save_state(shared_->context(shared_->state))) return {false, shared_->state.write_error};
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

TextOutcome TeamServer::acknowledge_changes(const std::vector<std::string>& op_uuids) {
  const std::set<std::string> stored(op_uuids.begin(), op_uuids.end());
  const std::lock_guard lock(shared_->state_mutex);
  Context context = shared_->context(shared_->state);
  std::size_t remaining = 0;
  if (auto error = acknowledge(context, stored, remaining)) return {false, std::move(*error)};
  Json answer = Json::object();
  answer["ok"] = true;
  answer["restantes"] = remaining;
  return {true, dump_compact(answer)};
}

TextOutcome TeamServer::revoke_session(std::string_view token) {
  const std::lock_guard lock(shared_->state_mutex);
  const Context context = shared_->context(shared_->state);
  // Ended in memory whatever happens: the device is refused from its next request.
  revoke_token(shared_->state, token);
  if (save_state(context)) return {true, {}};
  return {false, shared_->state.write_error};
}

}  // namespace solvane::team_server
