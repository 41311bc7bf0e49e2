/*
 * Shares out the bands of one job through an atomic counter, from which the caller and the workers
 * draw until it runs out. A new generation number under the mutex wakes the workers for each job.
 */
#include "app/draw/BandWorkers.hpp"

namespace oneline {

BandWorkers::BandWorkers(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandWorkers::Drain() {
  for (int band = next_.fetch_add(1); band < bands_; band = next_.fetch_add(1)) (*job_)(band);
}

void BandWorkers::Run(int bands, const std::function<void(int)>& fn) {
  if (threads_.empty() || bands <= 1) {
    for (int band = 0; band < bands; ++band) fn(band);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &fn;
    bands_ = bands;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  Drain();
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits for each worker, even one that got no band, because a late one would still read job_ and
  // next_ after the caller has moved on.
  done_.wait(lock, [&] { return finished_ == int(threads_.size()); });
  job_ = nullptr;
}

void BandWorkers::Work() {
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    Drain();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++finished_;
    }
    done_.notify_one();
  }
}

}  // namespace oneline
