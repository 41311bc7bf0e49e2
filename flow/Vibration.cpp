#include "flow/Vibration.hpp"

#include "sdk/vibration/Vibrator.hpp"

namespace game {

void Vibration::Vibrate(int64_t milliseconds) {
  // Asked for on every use: the service is the running game's, not the process's.
  sdk::Vibrator::GetSystemService().vibrate(milliseconds);
}

}  // namespace game
