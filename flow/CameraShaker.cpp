#include "flow/CameraShaker.hpp"

#include "engine/Tween.hpp"

namespace game {

void CameraShaker::Jelly_shake() {
  engine::ShakePosition(transform(), 0.5f, 0.2f, 10, 15, false, true, engine::ShakeRandomnessMode::Full);
}

}  // namespace game
