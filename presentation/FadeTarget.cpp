/*
 * Forwards reads, writes and tweens of alpha to whichever component is set, testing sprite
 * renderer, image and text in the same order everywhere so that all calls reach the same one.
 */
#include "presentation/FadeTarget.hpp"

namespace game {

engine::Object* FadeTarget::object() const {
  if (spriteRenderer) return spriteRenderer.get();
  if (image) return image.get();
  if (text) return text.get();
  return nullptr;
}

// Without a target the result is 0, the same as fully transparent.
float FadeTarget::alpha() const {
  if (spriteRenderer) return spriteRenderer->color.a;
  if (image) return image->color.a;
  if (text) return text->color.a;
  return 0;
}

// Can be const because it changes the referenced component, not the references.
void FadeTarget::SetAlpha(float a) const {
  if (spriteRenderer)
    spriteRenderer->color.a = a;
  else if (image)
    image->color.a = a;
  else if (text)
    text->color.a = a;
}

engine::Tween FadeTarget::FadeTo(float endAlpha, float duration) const {
  if (spriteRenderer) return engine::FadeTo(spriteRenderer.get(), endAlpha, duration);
  if (image) return engine::FadeTo(image.get(), endAlpha, duration);
  if (text) return engine::FadeTo(text.get(), endAlpha, duration);
  return {};
}

}  // namespace game
