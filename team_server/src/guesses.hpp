// Slows down the guessing of invitation codes, identifiants and PINs. Failed
// attempts are counted per peer address, per identifiant and address, and
// per identifiant from all addresses together; past a threshold attempts are
// refused for a wait. The waits of an address double each time, so that one
// device guesses ever slower; the wait every address shares on an identifiant
// stays short, so that strangers cannot keep its owner out for long.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::team_server {

// Any guessable route, from one address.
inline constexpr std::size_t kPeerFailuresAllowed = 10;
// Wrong PINs or passwords on one identifiant, from one address, and from all together.
inline constexpr std::size_t kIdentifiantFailuresAllowed = 5;
inline constexpr std::int64_t kFailureWindowMs = 15 * 60'000;
inline constexpr std::int64_t kFirstWaitMs = 60'000;
// An address's wait stops doubling at 2^10 minutes, about 17 hours: one
// device tries about a hundred PINs a day at most.
inline constexpr int kMaxWaitDoublings = 10;
// The longest an identifiant waits for everyone, its owner included: what
// strangers' wrong tries can impose on a collaborator is a pause, never
// hours, while each of their addresses still waits longer and longer.
inline constexpr std::int64_t kMaxIdentifiantWaitMs = 5 * 60'000;
// Past this many remembered keys of one kind the quiet ones are forgotten first.
inline constexpr std::size_t kMaxTrackedKeys = 4096;

// Its own lock: a device already waiting is refused without the state lock.
class GuessLimiter {
 public:
  GuessLimiter() = default;
  GuessLimiter(const GuessLimiter& other);
  GuessLimiter& operator=(const GuessLimiter& other);
  ~GuessLimiter() = default;

  // The instant until which attempts from this peer, or on this identifiant
  // (when not empty), are refused; nothing when they may go ahead.
  [[nodiscard]] std::optional<std::int64_t> blocked_until(std::string_view peer,
                                                          std::string_view identifiant,
                                                          std::int64_t now_ms) const;
  void peer_failed(std::string_view peer, std::int64_t now_ms);
  void identifiant_failed(std::string_view identifiant, std::string_view peer, std::int64_t now_ms);
  // Forgets this address's failures on the identifiant; the other addresses' stay counted.
  void identifiant_succeeded(std::string_view identifiant, std::string_view peer);

 private:
  struct Failure {
    std::int64_t at_ms = 0;
    std::string peer;  // only for the identifiants counted from all addresses
  };
  struct Record {
    std::deque<Failure> failures;  // within the window, oldest first
    int waits = 0;                 // waits imposed since the record was last quiet
    std::int64_t blocked_until = 0;
  };
  using Records = std::map<std::string, Record, std::less<>>;
  struct Rule {
    std::size_t allowed;
    std::int64_t longest_wait_ms;
  };

  static void failed(Records& records, std::string_view key, std::string_view peer,
                     const Rule& rule, std::int64_t now_ms);
  static std::optional<std::int64_t> until(const Records& records, std::string_view key,
                                           std::int64_t now_ms);

  mutable std::mutex mutex_;
  Records peers_;
  Records identifiants_;  // from all addresses together
  Records pairs_;         // identifiant and address
};

// "Trop de tentatives infructueuses : réessayez dans N minute(s)."
std::string too_many_attempts_message(std::int64_t wait_ms);

}  // namespace solvane::team_server
