#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Fades its sprite renderer, image or text (the first found) to finalAlpha and back, without end.
class TweenAlphaLoop : public engine::Component {
 public:
  bool resetOnDisable = false;
  float duration = 0;
  float initialDelay = 0;
  float returnDelay = 0;
  engine::Ease easeType = engine::Ease::Unset;
  float finalAlpha = 0;
  float initialAlpha = 1;  // retaken before every forward fade
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void FadeForward();
  void FadeBack();
};

}  // namespace game
