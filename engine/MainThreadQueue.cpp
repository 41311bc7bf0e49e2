/*
 * Collects callbacks under a mutex and runs them in batches.
 */
#include "engine/MainThreadQueue.hpp"

#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

size_t MainThreadQueue::RunPosted() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets the callbacks run unlocked, so one may call Post without
    // deadlocking.
    due.swap(posted_);
  }
  for (auto& work : due) work();
  return due.size();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace engine
