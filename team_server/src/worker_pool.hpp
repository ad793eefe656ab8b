// Threads kept from one connection to the next: starting and ending a thread
// for every connection costs more than answering a small request. A task
// waits for a thread only while `max_threads` are busy; a thread left without
// work for `idle_lifetime` ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace solvane::team_server {

class WorkerPool {
 public:
  WorkerPool(std::size_t max_threads, std::chrono::milliseconds idle_lifetime);
  // Runs what is still queued, then waits for every thread to end.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False, with the task dropped, when no thread runs and none can be started.
  bool submit(std::function<void()> task);

 private:
  struct Shared;
  static void work(const std::shared_ptr<Shared>& shared);
  std::shared_ptr<Shared> shared_;
};

}  // namespace solvane::team_server
