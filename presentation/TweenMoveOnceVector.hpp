#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Once per enable, after initialDelay: moves by the offset `target` from where it then stands.
class TweenMoveOnceVector : public engine::Component {
 public:
  engine::Vector3 target;  // offset
  float duration = 0;
  float initialDelay = 0;
  engine::Ease easeType = engine::Ease::Unset;
  engine::CallbackList CompleteEvent;

  TweenMoveOnceVector();
  void OnEnable() override;
  void Move();
};

}  // namespace game
