/*
 * Runs an endless fade as two methods that start each other: FadeForward's completion calls
 * FadeBack, whose completion calls FadeForward. Enabling starts the chain and disabling ends it.
 */
#include "presentation/TweenAlphaLoop.hpp"

#include "engine/GameObject.hpp"
#include "presentation/FadeTarget.hpp"

namespace game {

namespace {
FadeTarget Target(const TweenAlphaLoop& c) { return {c.spriteRenderer, c.image, c.text}; }
}  // namespace

void TweenAlphaLoop::Awake() {
  spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  image = gameObject()->GetComponent<engine::Image>();
  text = gameObject()->GetComponent<engine::Text>();
}

void TweenAlphaLoop::OnEnable() { FadeForward(); }

void TweenAlphaLoop::FadeForward() {
  FadeTarget target = Target(*this);
  if (!target.exists()) return;
  initialAlpha = target.alpha();
  // The callback holds a Ref and tests it, so a component destroyed during the fade is not called.
  engine::Ref<TweenAlphaLoop> self = this;
  target.FadeTo(finalAlpha, duration).SetDelay(initialDelay).SetEase(easeType).OnComplete([self] {
    if (self) self->FadeBack();
  });
}

void TweenAlphaLoop::FadeBack() {
  FadeTarget target = Target(*this);
  if (!target.exists()) return;
  engine::Ref<TweenAlphaLoop> self = this;
  target.FadeTo(initialAlpha, duration).SetDelay(returnDelay).SetEase(easeType).OnComplete([self] {
    if (self) self->FadeForward();
  });
}

// Restores the alpha held before the latest forward fade, or 1 with resetOnDisable. The tween is
// killed first so that it cannot overwrite that value.
void TweenAlphaLoop::OnDisable() {
  if (resetOnDisable) initialAlpha = 1;
  FadeTarget target = Target(*this);
  if (!target.exists()) return;
  engine::Tweens::Kill(target.object());
  // What a fade of zero duration leaves behind, at once.
  target.SetAlpha(initialAlpha);
}

}  // namespace game
