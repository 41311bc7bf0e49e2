#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace oneline {

// A few threads that share one job split into bands: Run(n, fn) calls fn(0) .. fn(n - 1) across the
// workers and the calling thread and returns when all are done. The software fill splits a frame
// into horizontal bands this way; each band's pixels are written by one thread only, in the same
// order as a single thread would, so pictures do not depend on the number of threads.
class BandWorkers {
 public:
  explicit BandWorkers(int threads);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int threads() const { return int(threads_.size()); }
  void Run(int bands, const std::function<void(int)>& fn);

 private:
  void Work();
  void Drain();
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  std::atomic<int> next_{0};
  int finished_ = 0;
  unsigned long generation_ = 0;
  bool stop_ = false;
};

}  // namespace oneline
