// The one lock over the team state, with the desktop first: a host command
// (the owner's pull, publication, acknowledgement) waits for the request
// holding the lock, never for the phones' requests waiting behind it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace solvane::team_server {

class StateLock {
 public:
  // For host commands; with std::lock_guard.
  void lock();
  void unlock();
  // For the devices' requests: they go after every host command waiting.
  void lock_for_device();
  bool try_lock_for_device();

  // What waits, for the tests that order the turns.
  [[nodiscard]] int hosts_waiting() const;
  [[nodiscard]] int devices_waiting() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable turn_;
  bool held_ = false;
  int hosts_waiting_ = 0;
  int devices_waiting_ = 0;
};

}  // namespace solvane::team_server
