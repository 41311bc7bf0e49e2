/*
 * Moves the object between two points by chaining tweens and timed routines. Enabling records the
 * two ends and schedules Move; when Move's tween completes, StayThen rests and calls Return, whose
 * own completion rests and calls Move again. Each step starts the next, so the cycle lasts only
 * while the completion callbacks find the object active.
 */
#include "presentation/TweenPathMoveDefault.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace game {

TweenPathMoveDefault::TweenPathMoveDefault() {
  RegisterMethod("Move", [this] { Move(); });
  RegisterMethod("PlayTween", [this] { PlayTween(); });
  RegisterMethod("PauseTween", [this] { PauseTween(); });
  RegisterMethod("InvertScaleX", [this] { InvertScaleX(); });
}

void TweenPathMoveDefault::OnEnable() {
  Invoke("Move", initialDelay);
  startPos = transform()->localPosition;
  // Both ends are fixed here in local space: startPos (1, 2, 0) with targetPos (0, 3, 0) gives
  // destination_ (1, 5, 0).
  destination_ = startPos + targetPos;
}

void TweenPathMoveDefault::OnDisable() {
  StopAllRoutines();
  CancelInvoke();
}

void TweenPathMoveDefault::Move() {
  engine::Ref<TweenPathMoveDefault> self = this;
  engine::LocalMoveTo(transform(), destination_, moveTime).SetEase(easeType).OnComplete([self] {
    // A tween that finishes after a disable ends the cycle here.
    if (self && self->gameObject()->activeInHierarchy()) self->StartRoutine(self->StayThen(false));
  });
}

void TweenPathMoveDefault::Return() {
  engine::Ref<TweenPathMoveDefault> self = this;
  engine::LocalMoveTo(transform(), startPos, moveTime).SetEase(easeType).OnComplete([self] {
    if (self && self->gameObject()->activeInHierarchy()) self->StartRoutine(self->StayThen(true));
  });
}

// moveNext names the leg that follows the rest: Move passes false to go back, Return passes true
// to go out.
engine::Routine TweenPathMoveDefault::StayThen(bool moveNext) {
  co_await engine::Seconds(stayTime);
  if (moveNext)
    Move();
  else
    Return();
}

void TweenPathMoveDefault::PlayTween() { engine::Tweens::Play(transform()); }
void TweenPathMoveDefault::PauseTween() { engine::Tweens::Pause(transform()); }
void TweenPathMoveDefault::InvertScaleX() { transform()->localScale.x = -transform()->localScale.x; }

}  // namespace game
