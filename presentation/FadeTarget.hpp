#pragma once
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// The one thing a fade member fades: the first of a sprite renderer, a UI image and a UI text.
struct FadeTarget {
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  bool exists() const { return spriteRenderer || image || text; }
  engine::Object* object() const;
  float alpha() const;
  void SetAlpha(float a) const;
  // An empty handle when there is no target.
  engine::Tween FadeTo(float endAlpha, float duration) const;
};

}  // namespace game
