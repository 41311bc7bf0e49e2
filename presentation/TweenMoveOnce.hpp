#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Once per enable, after initialDelay: moves to the local position of `target`.
class TweenMoveOnce : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float duration = 0;
  float initialDelay = 0;
  engine::Ease easeType = engine::Ease::Unset;
  engine::CallbackList CompleteEvent;

  TweenMoveOnce();
  void OnEnable() override;
  void Move();
};

}  // namespace game
