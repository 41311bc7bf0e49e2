#include "sdk/vibration/Vibrator.hpp"

#include <string>

#include "engine/Log.hpp"

namespace sdk {

Vibrator& Vibrator::GetSystemService() {
  static Vibrator service;
  return service;
}

void Vibrator::vibrate(int64_t milliseconds) {
  if (!enabled_) return;
  durations_.push_back(milliseconds);
  engine::Debug::Log("Vibrate " + std::to_string(milliseconds) + " ms");
  if (motor_) motor_(milliseconds);
}

}  // namespace sdk
