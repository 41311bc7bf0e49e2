/*
 * Waits by invoking "Move" by its registered name, then tweens and raises CompleteEvent.
 */
#include "presentation/TweenMoveOnce.hpp"

namespace game {

TweenMoveOnce::TweenMoveOnce() {
  RegisterMethod("Move", [this] { Move(); });
}

void TweenMoveOnce::OnEnable() { Invoke("Move", initialDelay); }

void TweenMoveOnce::Move() {
  // Without a target there is no move and no CompleteEvent.
  if (!target) return;
  engine::Ref<TweenMoveOnce> self = this;
  engine::LocalMoveTo(transform(), target->localPosition, duration).SetEase(easeType).OnComplete([self] {
    if (self) self->CompleteEvent.Invoke();
  });
}

}  // namespace game
