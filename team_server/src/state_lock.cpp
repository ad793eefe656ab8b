/*
 * Guards the team state with one flag under a mutex and one condition variable shared by hosts and
 * devices. Hosts wait only for the flag, while devices also wait until no host is counted waiting,
 * so a host passes devices already queued. Both kinds release through `unlock`.
 */
#include "state_lock.hpp"

namespace solvane::team_server {

void StateLock::lock() {
  std::unique_lock lock(mutex_);
  ++hosts_waiting_;
  // A host ignores waiting devices; only the current holder can delay it.
  turn_.wait(lock, [this] { return !held_; });
  --hosts_waiting_;
  held_ = true;
}

void StateLock::unlock() {
  {
    const std::lock_guard lock(mutex_);
    // The flag is cleared under the mutex and the wake-up is sent after it is released.
    held_ = false;
  }
  // Hosts and devices wait on the same condition: each checks whose turn it is.
  turn_.notify_all();
}

void StateLock::lock_for_device() {
  std::unique_lock lock(mutex_);
  ++devices_waiting_;
  // A device also stays asleep while any host is counted waiting, even if the lock is free.
  turn_.wait(lock, [this] { return !held_ && hosts_waiting_ == 0; });
  --devices_waiting_;
  held_ = true;
}

bool StateLock::try_lock_for_device() {
  const std::lock_guard lock(mutex_);
  // Refuses while held or while a host waits, without blocking.
  if (held_ || hosts_waiting_ > 0) return false;
  held_ = true;
  return true;
}

int StateLock::hosts_waiting() const {
  const std::lock_guard lock(mutex_);
  return hosts_waiting_;
}

int StateLock::devices_waiting() const {
  const std::lock_guard lock(mutex_);
  return devices_waiting_;
}

}  // namespace solvane::team_server
