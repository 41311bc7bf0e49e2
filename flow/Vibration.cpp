/*
 * Forwards each duration to one vibrator service, whose address is kept between calls.
 */
#include "flow/Vibration.hpp"

#include "sdk/vibration/Vibrator.hpp"

namespace game {

void Vibration::Vibrate(int64_t milliseconds) {
  static sdk::Vibrator* vibrator = &sdk::Vibrator::GetSystemService();
  vibrator->vibrate(milliseconds);
}

}  // namespace game
