/*
 * Starts one delayed fade at each enable and raises CompleteEvent when it ends; with neither
 * renderer nor image, nothing fades and the event stays silent.
 */
#include "presentation/TweenAlphaOnce.hpp"

#include "engine/GameObject.hpp"
#include "presentation/FadeTarget.hpp"

namespace game {

void TweenAlphaOnce::Awake() {
  spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  image = gameObject()->GetComponent<engine::Image>();
}

void TweenAlphaOnce::OnEnable() {
  FadeTarget target{spriteRenderer, image, nullptr};
  if (!target.exists()) return;
  engine::Ref<TweenAlphaOnce> self = this;
  target.FadeTo(finalAlpha, duration).SetDelay(initialDelay).SetEase(easeType).OnComplete([self] {
    if (self) self->CompleteEvent.Invoke();
  });
}

// Ends a fade still running on the target when this component goes.
void TweenAlphaOnce::OnDestroy() {
  FadeTarget target{spriteRenderer, image, nullptr};
  if (target.exists()) engine::Tweens::Kill(target.object());
}

}  // namespace game
