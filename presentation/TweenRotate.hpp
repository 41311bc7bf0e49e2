#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"

namespace game {

// Turns its object to `rotation` the shortest way: once with the default ease, or looping with
// its own delay, ease and loops.
class TweenRotate : public engine::Component {
 public:
  engine::Vector3 rotation;  // Euler degrees
  float duration = 0;
  float initialDelay = 0;
  engine::Ease easeType = engine::Ease::Unset;
  bool loop = false;
  int loopCount = -1;
  engine::LoopType loopType = engine::LoopType::Yoyo;

  TweenRotate();
  void OnEnable() override;
  void OnDisable() override;
  void LoopRotate();
};

}  // namespace game
