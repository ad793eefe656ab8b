#include "worker_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace solvane::team_server {

// Held by the pool and by each of its threads, so that the last one to
// leave, whichever it is, frees it.
struct WorkerPool::Shared {
  Shared(std::size_t max, std::chrono::milliseconds lifetime)
      : max_threads(max == 0 ? 1 : max), idle_lifetime(lifetime) {}

  const std::size_t max_threads;
  const std::chrono::milliseconds idle_lifetime;
  std::mutex mutex;
  std::condition_variable work_or_stop;
  std::condition_variable all_ended;
  std::deque<std::function<void()>> tasks;
  std::size_t threads = 0;
  std::size_t idle = 0;
  bool stopping = false;
};

WorkerPool::WorkerPool(std::size_t max_threads, std::chrono::milliseconds idle_lifetime)
    : shared_(std::make_shared<Shared>(max_threads, idle_lifetime)) {}

WorkerPool::~WorkerPool() {
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->work_or_stop.notify_all();
  shared_->all_ended.wait(lock, [this] { return shared_->threads == 0; });
}

bool WorkerPool::submit(std::function<void()> task) {
  const std::lock_guard lock(shared_->mutex);
  shared_->tasks.push_back(std::move(task));
  if (shared_->idle >= shared_->tasks.size()) {
    shared_->work_or_stop.notify_one();
    return true;
  }
  if (shared_->threads >= shared_->max_threads) return true;  // the next free one takes it
  try {
    std::thread([shared = shared_] { work(shared); }).detach();
    ++shared_->threads;
  } catch (...) {
    // No new thread: a running one takes the task when free, if there is one.
    if (shared_->threads == 0) {
      shared_->tasks.pop_back();
      return false;
    }
  }
  return true;
}

void WorkerPool::work(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  while (true) {
    if (shared->tasks.empty()) {
      if (shared->stopping) break;
      ++shared->idle;
      const bool woken = shared->work_or_stop.wait_for(lock, shared->idle_lifetime, [&] {
        return !shared->tasks.empty() || shared->stopping;
      });
      --shared->idle;
      if (!woken) break;
      continue;
    }
    std::function<void()> task = std::move(shared->tasks.front());
    shared->tasks.pop_front();
    lock.unlock();
    try {
      task();
    } catch (...) {
      // A task's failure ends that task only.
    }
    task = nullptr;  // what it holds is released outside the lock
    lock.lock();
  }
  --shared->threads;
  shared->all_ended.notify_all();
}

}  // namespace solvane::team_server
