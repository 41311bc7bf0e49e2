/*
 * Runs scale tweens chosen at enable: isRepeatDelay selects the repeating ScalePulse, otherwise
 * ScaleRun is called once. Both work from the scale recorded at enable and stop when the component
 * is disabled or destroyed.
 */
#include "presentation/TweenScale.hpp"

#include "engine/Transform.hpp"

namespace game {

TweenScale::TweenScale() {
  RegisterMethod("ScaleRun", [this] { ScaleRun(); });
  RegisterMethod("ScalePulse", [this] { ScalePulse(); });
}

void TweenScale::OnEnable() {
  originalScale = transform()->localScale;
  if (isRepeatDelay)
    InvokeRepeating("ScalePulse", initialDelay, repeatDelay);
  else
    Invoke("ScaleRun", initialDelay);
}

void TweenScale::ScaleRun() {
  engine::Tween t = engine::ScaleTo(transform(), scaleTo, scaleTime).SetEase(easeType);
  if (loop) t.SetLoops(loopCount, loopType);
  engine::Ref<TweenScale> self = this;
  t.OnComplete([self] {
    // Only ScaleRun raises completeEvent; a pulse ends without it.
    if (self && self->completeCallbackAllowed) self->completeEvent.Invoke();
  });
}

void TweenScale::ScalePulse() {
  engine::Ref<TweenScale> self = this;
  engine::ScaleTo(transform(), scaleTo, scaleTime).SetEase(easeType).OnComplete([self] {
    // The way back takes scaleTime as well, so a pulse with scaleTime 0.5 lasts 1 second.
    if (self) engine::ScaleTo(self->transform(), self->originalScale, self->scaleTime).SetEase(self->easeType);
  });
}

void TweenScale::OnDisable() {
  engine::Tweens::Kill(transform());
  CancelInvoke();
  // Comes after the kill, so a running tween can't write over the restored scale.
  if (resetOnDisable) transform()->localScale = originalScale;
}

void TweenScale::OnDestroy() {
  engine::Tweens::Kill(transform());
  CancelInvoke();
}

}  // namespace game
