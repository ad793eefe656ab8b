// The request reader on arbitrary bytes, delivered in chunks of any size as a
// socket would hand them over, then the route that would answer it, run
// against a small team state.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "request.hpp"
#include "request_body.hpp"
#include "routes.hpp"
#include "static_files.hpp"

namespace {

using namespace solvane::team_server;

// Hands out at most `chunk` bytes per read, fewer near the end, then 0 once the bytes are used up,
// like short socket reads.
class ChunkedBytes final : public ByteSource {
 public:
  ChunkedBytes(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  std::ptrdiff_t read(char* into, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, bytes_.size()});
    std::copy_n(bytes_.data(), n, into);
    bytes_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
};

// A manager with an open session "jeton", a reader on first access, an active invitation for that
// reader, and one record at version 3.
TeamState initial_state() {
  TeamState state;
  state.comptes = Json::parse(
      R"([{"id":"c1","identifiant":"gest","role":"gestionnaire","pin_hash_hex":"p","actif":true},
          {"id":"c2","identifiant":"lect","role":"lecteur","pin_hash_hex":"p","actif":true,
           "premier_acces":true}])");
  state.invitations = Json::parse(
      R"([{"code":"111111","collaborateur_id":"c2","statut":"active","expire_le_ms":5000}])");
  state.tables = Json::parse(R"({"module1":[{"id":"r1","version_enregistrement":3}]})");
  Session session;
  session.token = "jeton";
  session.compte_id = "c1";
  session.derniere_activite_ms = 1000;
  session.expire_le_ms = 100000;
  state.sessions.push_back(session);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the chunk size, so short reads are explored too.
  const std::size_t chunk = 1 + data[0] * 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  ChunkedBytes source(bytes, chunk);
  const auto request = read_request(source);
  if (!request) return 0;
  // The limits the reader promises.
  if (request->content_length > 4194304) std::abort();
  if (request->body.size() > request->content_length) std::abort();
  if (request->bearer && request->bearer->empty()) std::abort();

  // Built once per process; each API input works on its own copy at 194, so no input sees
  // another's changes.
  static const TeamState kInitial = initial_state();
  static const MapAssetSource kAssets({{"index.html", "<head></head>"}, {"a.js", "x"}});
  // Always fills with 7, so generated tokens and codes repeat from run to run and crashes
  // reproduce.
  static const RandomSource kRandom = [](std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), 7);
  };
  static const std::optional<std::filesystem::path> kNoStateFile;
  switch (classify(*request)) {
    case Route::kApi: {
      TeamState state = kInitial;
      Context context{state, kRandom, kNoStateFile, 2000};
      // The fresh copy holds no failed guesses, so nobody may be made to wait yet.
      if (refuse_waiting_guesser(state.guesses, *request, context.peer, context.now_ms)) {
        std::abort();  // nothing has failed yet
      }
      const RequestBody body = read_body(*request);
      const Response response = handle_api(context, *request, body);
      // Any status outside 200 to 409, 429 and 503 counts as a crash.
      const bool known = (response.status >= 200 && response.status <= 409) ||
                         response.status == 429 || response.status == 503;
      if (!known) std::abort();
      break;
    }
    case Route::kStatic:
      (void)serve_static(&kAssets, request->path);
      break;
    default:
      break;
  }
  return 0;
}
