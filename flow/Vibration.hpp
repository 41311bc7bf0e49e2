#pragma once
#include <cstdint>

// Device vibration through the platform's vibrator service, obtained on first use.
class Vibration {
 public:
  Vibration() = delete;
  static void Vibrate(int64_t milliseconds);
};
