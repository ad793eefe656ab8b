#include "guesses.hpp"

#include <algorithm>

namespace solvane::team_server {

GuessLimiter::GuessLimiter(const GuessLimiter& other) {
  const std::lock_guard lock(other.mutex_);
  peers_ = other.peers_;
  identifiants_ = other.identifiants_;
}

GuessLimiter& GuessLimiter::operator=(const GuessLimiter& other) {
  if (this == &other) return *this;
  const std::scoped_lock lock(mutex_, other.mutex_);
  peers_ = other.peers_;
  identifiants_ = other.identifiants_;
  return *this;
}

void GuessLimiter::failed(Records& records, std::string_view key, std::size_t allowed,
                          std::int64_t now_ms) {
  auto it = records.find(key);
  if (it == records.end()) {
    if (records.size() >= kMaxTrackedKeys) {
      // Forget the records that are neither blocked nor recently failed.
      std::erase_if(records, [now_ms](const auto& entry) {
        const Record& r = entry.second;
        return r.blocked_until <= now_ms &&
               (r.failures.empty() || r.failures.back() <= now_ms - kFailureWindowMs);
      });
      if (records.size() >= kMaxTrackedKeys) records.erase(records.begin());
    }
    it = records.emplace(std::string(key), Record{}).first;
  }
  Record& record = it->second;
  while (!record.failures.empty() && record.failures.front() <= now_ms - kFailureWindowMs) {
    record.failures.pop_front();
  }
  if (record.failures.empty() && record.blocked_until <= now_ms - kFailureWindowMs) {
    record.waits = 0;
  }
  record.failures.push_back(now_ms);
  if (record.failures.size() > allowed) record.failures.pop_front();
  if (record.failures.size() >= allowed) {
    const int doublings = std::min(record.waits, kMaxWaitDoublings);
    record.blocked_until = now_ms + (kFirstWaitMs << doublings);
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
  const std::optional<std::int64_t> by_peer = until(peers_, peer, now_ms);
  const std::optional<std::int64_t> by_name =
      identifiant.empty() ? std::nullopt : until(identifiants_, identifiant, now_ms);
  if (by_peer && by_name) return std::max(*by_peer, *by_name);
  return by_peer ? by_peer : by_name;
}

void GuessLimiter::peer_failed(std::string_view peer, std::int64_t now_ms) {
  const std::lock_guard lock(mutex_);
  failed(peers_, peer, kPeerFailuresAllowed, now_ms);
}

void GuessLimiter::identifiant_failed(std::string_view identifiant, std::int64_t now_ms) {
  const std::lock_guard lock(mutex_);
  failed(identifiants_, identifiant, kIdentifiantFailuresAllowed, now_ms);
}

void GuessLimiter::identifiant_succeeded(std::string_view identifiant) {
  const std::lock_guard lock(mutex_);
  const auto it = identifiants_.find(identifiant);
  if (it != identifiants_.end()) identifiants_.erase(it);
}

std::string too_many_attempts_message(std::int64_t wait_ms) {
  const std::int64_t minutes = std::max<std::int64_t>(1, (wait_ms + 59'999) / 60'000);
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(minutes) +
         (minutes > 1 ? " minutes." : " minute.");
}

}  // namespace solvane::team_server
