#include "presentation/TweenMoveAndReturn.hpp"

#include "engine/Transform.hpp"

namespace game {

TweenMoveAndReturn::TweenMoveAndReturn() {
  RegisterMethod("Move", [this] { Move(); });
}

void TweenMoveAndReturn::OnEnable() {
  Invoke("Move", initialDelay);
  startPos = transform()->localPosition;
}

void TweenMoveAndReturn::Move() {
  engine::Ref<TweenMoveAndReturn> self = this;
  engine::LocalMoveTo(transform(), targetPos, moveTime).SetEase(easeType).OnComplete([self] {
    // A routine cannot run on an object that is switched off; the return is then dropped.
    if (self && self->isActiveAndEnabled()) self->StartRoutine(self->StayAndReturn());
  });
}

engine::Routine TweenMoveAndReturn::StayAndReturn() {
  co_await engine::Seconds(stayTime);
  engine::Ref<TweenMoveAndReturn> self = this;
  engine::LocalMoveTo(transform(), startPos, moveTime).SetEase(easeType).OnComplete([self] {
    if (self) self->CompleteEvent.Invoke();
  });
}

}  // namespace game
