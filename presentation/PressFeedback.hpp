#pragma once
#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// Shows how a control stands: while a touch that began on the object's button is down, the object
// is drawn at `heldScale` of its size and its picture darker; while a mouse points at it (on the
// desktop) and nothing is held, a little darker. Back to its own look otherwise.
class PressFeedback : public engine::Component {
 public:
  float heldScale = 0.95f;
  float heldShade = 0.8f;    // the picture's colour times this while held
  float hoverShade = 0.91f;  // and this while pointed at

  void Update() override;
  void OnDisable() override;
  bool held() const { return held_; }
  bool hovered() const { return look_ == Look::Hover; }

 private:
  enum class Look { Rest, Hover, Held };
  void Release();
  void SetLook(Look look);
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Image> image_;
  engine::Vector3 restScale_{1, 1, 1};
  engine::Color restColor_;
  Look look_ = Look::Rest;
  bool held_ = false;
};

}  // namespace game
