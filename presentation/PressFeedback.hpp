#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// Shows that a control is held: while a touch that began on the object's button is down, the
// object is drawn at `heldScale` of its size, and back at its own size on release.
class PressFeedback : public engine::Component {
 public:
  float heldScale = 0.95f;

  void Update() override;
  void OnDisable() override;
  bool held() const { return held_; }

 private:
  void Release();
  engine::Ref<engine::Button> button_;
  engine::Vector3 restScale_{1, 1, 1};
  bool held_ = false;
};

}  // namespace game
