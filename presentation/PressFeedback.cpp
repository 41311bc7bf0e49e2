#include "presentation/PressFeedback.hpp"

#include "engine/App.hpp"
#include "engine/EventSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace game {

void PressFeedback::Update() {
  if (!button_) button_ = gameObject()->GetComponent<engine::Button>();
  engine::Button* b = button_.get();
  bool down = b && b->interactable && app()->eventSystem().IsHeld(b);
  if (down == held_) return;
  if (down) {
    // Only the change is ours: a scale another motion gave the control is kept and given back.
    restScale_ = transform()->localScale;
    transform()->localScale = restScale_ * heldScale;
    held_ = true;
  } else {
    Release();
  }
}

void PressFeedback::OnDisable() { Release(); }

void PressFeedback::Release() {
  if (!held_) return;
  transform()->localScale = restScale_;
  held_ = false;
}

}  // namespace game
