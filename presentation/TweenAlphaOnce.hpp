#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Fades its sprite renderer or image (the first found) to finalAlpha once per enable.
class TweenAlphaOnce : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Image> image;
  float duration = 0;
  float initialDelay = 0;
  engine::Ease easeType = engine::Ease::Unset;
  engine::CallbackList CompleteEvent;
  float finalAlpha = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace game
