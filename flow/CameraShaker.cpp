#include "flow/CameraShaker.hpp"

#include "engine/Tween.hpp"
#include "flow/Preferences.hpp"

namespace game {

void CameraShaker::Jelly_shake() {
  if (Preferences::ReducedMotion() == 1) return;  // the player asked for a still screen
  engine::ShakePosition(transform(), 0.5f, 0.2f, 10, 15, false, true, engine::ShakeRandomnessMode::Full);
}

}  // namespace game
