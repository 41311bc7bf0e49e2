#include "presentation/PressFeedback.hpp"

#include "engine/App.hpp"
#include "engine/EventSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace game {

void PressFeedback::Update() {
  if (!button_) button_ = gameObject()->GetComponent<engine::Button>();
  engine::Button* b = button_.get();
  const engine::InputState& in = app()->input();
  bool down = b && b->interactable && app()->eventSystem().IsHeld(b);
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  bool pointedAt = b && b->interactable && !down && in.mouseOver && in.touches.empty() && rt &&
                   rt->ScreenRect().Contains(in.mousePosition) && app()->eventSystem().ButtonAt(in.mousePosition) == b;
  SetLook(down ? Look::Held : pointedAt ? Look::Hover : Look::Rest);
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

void PressFeedback::SetLook(Look look) {
  if (look == look_) return;
  if (!image_) image_ = gameObject()->GetComponent<engine::Image>();
  engine::Image* img = image_.get();
  if (!img) return;
  // The colour the control has at rest is taken when it leaves rest, and given back on return.
  if (look_ == Look::Rest) restColor_ = img->color;
  const engine::Color c = restColor_;
  switch (look) {
    case Look::Rest:
      img->color = c;
      break;
    case Look::Hover:
      img->color = {c.r * hoverShade, c.g * hoverShade, c.b * hoverShade, c.a};
      break;
    case Look::Held:
      img->color = {c.r * heldShade, c.g * heldShade, c.b * heldShade, c.a};
      break;
  }
  look_ = look;
}

void PressFeedback::OnDisable() {
  Release();
  SetLook(Look::Rest);
}

void PressFeedback::Release() {
  if (!held_) return;
  transform()->localScale = restScale_;
  held_ = false;
}

}  // namespace game
