#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Routine.hpp"
#include "engine/Tween.hpp"

namespace game {

// Back and forth without end between where it stood when enabled and that point plus targetPos,
// resting stayTime seconds at each end.
class TweenPathMoveDefault : public engine::Component {
 public:
  engine::Vector3 startPos;   // taken when enabled
  engine::Vector3 targetPos;  // offset from startPos
  float initialDelay = 0;
  float moveTime = 0;
  float stayTime = 0;
  engine::Ease easeType = engine::Ease::Unset;

  TweenPathMoveDefault();
  void OnEnable() override;
  void OnDisable() override;

  void Move();
  void PlayTween();
  void PauseTween();
  void InvertScaleX();

 private:
  void Return();
  engine::Routine StayThen(bool moveNext);
  engine::Vector3 destination_;
};

}  // namespace game
