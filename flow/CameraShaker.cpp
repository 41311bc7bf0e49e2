#include "flow/CameraShaker.hpp"

#include "engine/Tween.hpp"

void CameraShaker::Jelly_shake() {
  engine::DOShakePosition(transform(), 0.5f, 0.2f, 10, 15, false, true, engine::ShakeRandomnessMode::Full);
}
