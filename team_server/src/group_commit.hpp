// Changes sent at the same time share one durable write: the first request
// to find no write under way takes the state lock, applies every change
// waiting by then in their order of arrival, writes them under one flush and
// answers them all; the others wait for that answer. No answer leaves before
// its change is on disk, and no one sees a change that is not.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "mutations.hpp"
#include "response.hpp"
#include "state_lock.hpp"

namespace solvane::team_server {

class GroupCommit {
 public:
  // One request's change, applied in memory under the state lock.
  using Apply = std::function<Response(ChangeBatch&)>;
  // Writes a batch, as `write_changes` does with the right context.
  using Write = std::function<std::optional<Response>(ChangeBatch&)>;

  // The request's answer once its change is written, or the refusal every
  // change of its batch gets when the write fails. Rethrows what `apply`
  // threw for this request.
  Response submit(StateLock& state_lock, Apply apply, const Write& write);

  // Changes waiting for a write to take them, for the tests that order the turns.
  [[nodiscard]] std::size_t waiting() const;

 private:
  struct Waiting {
    Apply apply;
    Response response;
    std::exception_ptr failure;
    bool answered = false;
  };
  void write_batch(StateLock& state_lock, const Write& write);

  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Waiting*> waiting_;
  bool writing_ = false;
};

}  // namespace solvane::team_server
