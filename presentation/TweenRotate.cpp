/*
 * Starts one rotation tween through a scheduled call when enabled, and on disable cancels that
 * call and kills the tweens on its transform.
 */
#include "presentation/TweenRotate.hpp"

#include "engine/Log.hpp"
#include "engine/Transform.hpp"

namespace game {

TweenRotate::TweenRotate() {
  RegisterMethod("LoopRotate", [this] { LoopRotate(); });
}

void TweenRotate::OnEnable() { Invoke("LoopRotate", 0); }

void TweenRotate::LoopRotate() {
  engine::Tween t = engine::RotateTo(transform(), rotation, duration);
  // initialDelay, easeType and the loop settings apply only when loop is set; otherwise the tween
  // keeps its defaults.
  if (loop) t.SetDelay(initialDelay).SetEase(easeType).SetLoops(loopCount, loopType);
  t.OnComplete([] { engine::Debug::Log("Rotate Complete Callback"); });
}

void TweenRotate::OnDisable() {
  CancelInvoke("LoopRotate");
  engine::Tweens::Kill(transform());
}

}  // namespace game
