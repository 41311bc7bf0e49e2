#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// The settings panel's accessibility switches, stored as "ColorBlindFeedback" and "ReducedMotion"
// (1 = on, off by default). Colour-blind feedback takes effect at once; reduced motion stops the
// camera shake and zoom at once and the pulsing decorations listed in `pulsing`.
class AccessibilitySettings : public engine::Component {
 public:
  engine::Ref<engine::Button> colorBlindBtn;
  engine::Ref<engine::Button> reducedMotionBtn;
  engine::Sprite onSprite;
  engine::Sprite offSprite;
  std::vector<engine::Ref<engine::Component>> pulsing;

  void OnEnable() override;
  void CheckPrefs();
  void ColorBlindPressed();
  void ReducedMotionPressed();

  // Switches the listed pulses off while reduced motion is on, back on otherwise.
  void ApplyReducedMotion() const;
};

}  // namespace game
