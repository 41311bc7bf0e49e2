#pragma once
#include <cstdint>
#include <vector>

namespace sdk {

// Stand-in for the device's vibrator system service: each request is recorded in order and written to
// the engine log as "Vibrate <ms> ms".
class Vibrator {
 public:
  // The device's one vibrator service.
  static Vibrator& GetSystemService();

  void vibrate(int64_t milliseconds);
  const std::vector<int64_t>& durations() const { return durations_; }
  void Clear() { durations_.clear(); }

 private:
  Vibrator() = default;
  std::vector<int64_t> durations_;
};

}  // namespace sdk
