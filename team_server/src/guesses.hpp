// Slows down the guessing of invitation codes, identifiants and PINs: failed
// attempts are counted per peer address and per identifiant, and past a
// threshold every attempt is refused for a wait that doubles each time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::team_server {

inline constexpr std::size_t kPeerFailuresAllowed = 10;
inline constexpr std::size_t kIdentifiantFailuresAllowed = 5;
inline constexpr std::int64_t kFailureWindowMs = 15 * 60'000;
inline constexpr std::int64_t kFirstWaitMs = 60'000;
// The wait stops doubling at 2^10 minutes, about 17 hours.
inline constexpr int kMaxWaitDoublings = 10;
// Past this many remembered peers or identifiants the quiet ones are forgotten first.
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
  void identifiant_failed(std::string_view identifiant, std::int64_t now_ms);
  void identifiant_succeeded(std::string_view identifiant);

 private:
  struct Record {
    std::deque<std::int64_t> failures;  // within the window, oldest first
    int waits = 0;                      // waits imposed since the record was last quiet
    std::int64_t blocked_until = 0;
  };
  using Records = std::map<std::string, Record, std::less<>>;

  static void failed(Records& records, std::string_view key, std::size_t allowed,
                     std::int64_t now_ms);
  static std::optional<std::int64_t> until(const Records& records, std::string_view key,
                                           std::int64_t now_ms);

  mutable std::mutex mutex_;
  Records peers_;
  Records identifiants_;
};

// "Trop de tentatives infructueuses : réessayez dans N minute(s)."
std::string too_many_attempts_message(std::int64_t wait_ms);

}  // namespace solvane::team_server
