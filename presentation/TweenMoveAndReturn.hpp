#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Routine.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Once per enable: moves to targetPos, stays stayTime seconds, and returns to where it started.
class TweenMoveAndReturn : public engine::Component {
 public:
  engine::Vector3 startPos;   // taken when enabled
  engine::Vector3 targetPos;  // a local position
  float initialDelay = 0;
  float moveTime = 0;
  float stayTime = 0;
  engine::Ease easeType = engine::Ease::Unset;
  engine::CallbackList CompleteEvent;

  TweenMoveAndReturn();
  void OnEnable() override;
  void Move();

 private:
  engine::Routine StayAndReturn();
};

}  // namespace game
