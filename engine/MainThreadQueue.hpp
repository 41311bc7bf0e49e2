#pragma once
#include <atomic>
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

  // Work under way on another thread that will post here. Front ends that step faster than real time
  // (the headless runner) pace their frames to real time while there is some, so that game time and the
  // worker's time agree.
  void WorkStarted() { inFlight_.fetch_add(1); }
  void WorkFinished() { inFlight_.fetch_sub(1); }
  bool workInFlight() const { return inFlight_.load() > 0; }

 private:
  std::atomic<int> inFlight_{0};
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
