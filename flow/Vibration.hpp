#pragma once
#include <cstdint>

namespace game {

// Device vibration through the platform's vibrator service, obtained on first use.
class Vibration {
 public:
  Vibration() = delete;
  static void Vibrate(int64_t milliseconds);
};

}  // namespace game
