/*
 * Schedules one relative move per enable and raises CompleteEvent at its end.
 */
#include "presentation/TweenMoveOnceVector.hpp"

#include "engine/Transform.hpp"

namespace game {

TweenMoveOnceVector::TweenMoveOnceVector() {
  RegisterMethod("Move", [this] { Move(); });
}

void TweenMoveOnceVector::OnEnable() { Invoke("Move", initialDelay); }

void TweenMoveOnceVector::Move() {
  engine::Ref<TweenMoveOnceVector> self = this;
  // Offsets add up over enables: from x = 100 with target.x = 50, finished moves end at 150, then
  // 200.
  engine::Vector3 destination = transform()->localPosition + target;
  engine::LocalMoveTo(transform(), destination, duration).SetEase(easeType).OnComplete([self] {
    if (self) self->CompleteEvent.Invoke();
  });
}

}  // namespace game
