/*
 * Counts failed guesses in three ordered maps under one mutex and turns them into refusal times.
 * Callers record each failure with peer_failed or identifiant_failed, ask blocked_until before
 * letting an attempt through, and call identifiant_succeeded after a right answer. Each record
 * keeps its failures inside a sliding window, plus a count of waits imposed that sets how far the
 * next wait doubles.
 */
#include "guesses.hpp"

#include <algorithm>

namespace solvane::team_server {
namespace {

// 60,000 ms shifted by 10 is 61,440,000 ms, about 17 hours: the cap for waits on an address and on
// an identifiant-address pair.
constexpr std::int64_t kLongestPeerWaitMs = kFirstWaitMs << kMaxWaitDoublings;

std::string pair_key(std::string_view identifiant, std::string_view peer) {
  // No identifiant or address holds a NUL byte.
  std::string key(identifiant);
  // The separator keeps ("ab", "c") and ("a", "bc") apart as keys.
  key += '\0';
  key += peer;
  return key;
}

}  // namespace

// Only the other object's lock is taken: a mutex cannot be copied, so this object's own is freshly
// constructed.
GuessLimiter::GuessLimiter(const GuessLimiter& other) {
  const std::lock_guard lock(other.mutex_);
  peers_ = other.peers_;
  identifiants_ = other.identifiants_;
  pairs_ = other.pairs_;
}

GuessLimiter& GuessLimiter::operator=(const GuessLimiter& other) {
  // Without this check scoped_lock would lock the same mutex twice.
  if (this == &other) return *this;
  // scoped_lock takes both locks without deadlock even when two threads assign in opposite
  // directions.
  const std::scoped_lock lock(mutex_, other.mutex_);
  peers_ = other.peers_;
  identifiants_ = other.identifiants_;
  pairs_ = other.pairs_;
  return *this;
}

void GuessLimiter::failed(Records& records, std::string_view key, std::string_view peer,
                          const Rule& rule, std::int64_t now_ms) {
  auto it = records.find(key);
  if (it == records.end()) {
    // At the cap, quiet records go first; if all are busy, the one with the smallest key is
    // dropped, so the map never grows past kMaxTrackedKeys.
    if (records.size() >= kMaxTrackedKeys) {
      // Forget the records that are neither blocked nor recently failed.
      std::erase_if(records, [now_ms](const auto& entry) {
        const Record& r = entry.second;
        return r.blocked_until <= now_ms &&
               (r.failures.empty() || r.failures.back().at_ms <= now_ms - kFailureWindowMs);
      });
      if (records.size() >= kMaxTrackedKeys) records.erase(records.begin());
    }
    it = records.emplace(std::string(key), Record{}).first;
  }
  Record& record = it->second;
  // A failure exactly kFailureWindowMs old already counts as expired.
  while (!record.failures.empty() && record.failures.front().at_ms <= now_ms - kFailureWindowMs) {
    record.failures.pop_front();
  }
  // The doubling starts over only once the record has no failures left and its last block ended a
  // full window ago.
  if (record.failures.empty() && record.blocked_until <= now_ms - kFailureWindowMs) {
    record.waits = 0;
  }
  record.failures.push_back({now_ms, std::string(peer)});
  // The deque holds at most `allowed` entries, so once the threshold is reached each further
  // failure inside the window blocks again, with a longer wait.
  if (record.failures.size() > rule.allowed) record.failures.pop_front();
  if (record.failures.size() >= rule.allowed) {
    // With the identifiant rule (5 allowed, 5-minute cap), successive blocks last 1, 2, 4, then 5
    // minutes; with the peer rule they run 1, 2, 4 and up to 1,024 minutes.
    const int doublings = std::min(record.waits, kMaxWaitDoublings);
    record.blocked_until = now_ms + std::min(kFirstWaitMs << doublings, rule.longest_wait_ms);
    ++record.waits;
  }
}

std::optional<std::int64_t> GuessLimiter::until(const Records& records, std::string_view key,
                                                std::int64_t now_ms) {
  const auto it = records.find(key);
  if (it == records.end() || it->second.blocked_until <= now_ms) return std::nullopt;
  return it->second.blocked_until;
}

std::optional<std::int64_t> GuessLimiter::blocked_until(std::string_view peer,
                                                        std::string_view identifiant,
                                                        std::int64_t now_ms) const {
  const std::lock_guard lock(mutex_);
  std::optional<std::int64_t> latest = until(peers_, peer, now_ms);
  // With no identifiant only the address record counts; otherwise the latest of the three blocks
  // wins.
  if (!identifiant.empty()) {
    for (const auto candidate : {until(identifiants_, identifiant, now_ms),
                                 until(pairs_, pair_key(identifiant, peer), now_ms)}) {
      if (candidate && (!latest || *candidate > *latest)) latest = candidate;
    }
  }
  return latest;
}

void GuessLimiter::peer_failed(std::string_view peer, std::int64_t now_ms) {
  const std::lock_guard lock(mutex_);
  // No peer is stored: only the shared identifiant record needs to know which address failed.
  failed(peers_, peer, {}, {kPeerFailuresAllowed, kLongestPeerWaitMs}, now_ms);
}

void GuessLimiter::identifiant_failed(std::string_view identifiant, std::string_view peer,
                                      std::int64_t now_ms) {
  const std::lock_guard lock(mutex_);
  failed(identifiants_, identifiant, peer, {kIdentifiantFailuresAllowed, kMaxIdentifiantWaitMs},
         now_ms);
  // The pair record keeps the long doubling cap, so one address guessing an identifiant keeps
  // slowing down while the shared wait stays short.
  failed(pairs_, pair_key(identifiant, peer), {}, {kIdentifiantFailuresAllowed, kLongestPeerWaitMs},
         now_ms);
}

void GuessLimiter::identifiant_succeeded(std::string_view identifiant, std::string_view peer) {
  const std::lock_guard lock(mutex_);
  // Erasing the whole pair record also resets its wait doubling.
  if (const auto it = pairs_.find(pair_key(identifiant, peer)); it != pairs_.end()) {
    pairs_.erase(it);
  }
  const auto it = identifiants_.find(identifiant);
  if (it == identifiants_.end()) return;
  // The identifiant's current blocked_until is left as it is; only the failures counted towards
  // its next block shrink.
  std::erase_if(it->second.failures, [peer](const Failure& f) { return f.peer == peer; });
}

std::string too_many_attempts_message(std::int64_t wait_ms) {
  // Rounded up to whole minutes, with one at least: 61,000 ms gives 2 minutes, and 0 gives 1.
  const std::int64_t minutes = std::max<std::int64_t>(1, (wait_ms + 59'999) / 60'000);
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(minutes) +
         (minutes > 1 ? " minutes." : " minute.");
}

}  // namespace solvane::team_server
