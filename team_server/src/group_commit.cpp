#include "group_commit.hpp"

#include <algorithm>

namespace solvane::team_server {

Response GroupCommit::submit(StateLock& state_lock, Apply apply, const Write& write) {
  Waiting self{std::move(apply)};
  std::unique_lock lock(mutex_);
  waiting_.push_back(&self);
  while (!self.answered) {
    if (writing_) {
      answered_.wait(lock);
      continue;
    }
    writing_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      write_batch(state_lock, write);
    } catch (...) {
      failure = std::current_exception();  // the state lock could not be taken
    }
    lock.lock();
    writing_ = false;
    answered_.notify_all();
    if (failure) {
      std::erase(waiting_, &self);
      std::rethrow_exception(failure);
    }
  }
  if (self.failure) std::rethrow_exception(self.failure);
  return std::move(self.response);
}

std::size_t GroupCommit::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

void GroupCommit::write_batch(StateLock& state_lock, const Write& write) {
  state_lock.lock_for_device();
  const std::lock_guard state(state_lock, std::adopt_lock);
  // Taken once the state is ours: whatever arrived meanwhile joins this write.
  std::vector<Waiting*> batch;
  {
    const std::lock_guard lock(mutex_);
    batch.swap(waiting_);
  }
  ChangeBatch changes;
  for (Waiting* waiting : batch) {
    try {
      waiting->response = waiting->apply(changes);
    } catch (...) {
      waiting->failure = std::current_exception();
    }
  }
  std::optional<Response> refused;
  try {
    refused = write(changes);
  } catch (...) {
    for (Waiting* waiting : batch) waiting->failure = std::current_exception();
  }
  // What was answered over the unwritten changes no longer holds: every
  // acceptance and conflict of the batch is sent again later.
  if (refused) {
    for (Waiting* waiting : batch) {
      if (waiting->response.status == 200 || waiting->response.status == 409) {
        waiting->response = *refused;
      }
    }
  }
  const std::lock_guard lock(mutex_);
  for (Waiting* waiting : batch) waiting->answered = true;
}

}  // namespace solvane::team_server
