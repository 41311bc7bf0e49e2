#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

// Stand-in for the device's vibrator system service: each request is recorded in order and written to
// the engine log as "Vibrate <ms> ms". Switched off (a device whose vibration is off), it takes every
// request and does nothing: nothing recorded, nothing logged.
class Vibrator {
 public:
  // The device's one vibrator service.
  static Vibrator& GetSystemService();

  void vibrate(int64_t milliseconds);
  const std::vector<int64_t>& durations() const { return durations_; }
  void Clear() { durations_.clear(); }

  // settings.json "vibration.enabled"; on by default.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // A platform's own vibrator (the browser's), driven with each recorded request; none by default.
  using Motor = std::function<void(int64_t milliseconds)>;
  void SetMotor(Motor motor) { motor_ = std::move(motor); }

 private:
  std::vector<int64_t> durations_;
  bool enabled_ = true;
  Motor motor_;
};

}  // namespace sdk
