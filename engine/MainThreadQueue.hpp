#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads to the main thread: any thread posts, the frame loop runs what was
// posted, in order, once per frame (after the UI clicks, before the delayed calls). Work posted while
// a frame runs the queue waits for the next frame, so a continuation never runs inside the call that
// caused it.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Main thread: runs everything posted before this call; returns how many ran.
  size_t RunPosted();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
