#pragma once
#include "engine/GameObject.hpp"
#include "engine/UI.hpp"

namespace game {

// The settings panels' switches: a button whose picture shows on or off.
inline void ShowSwitch(const engine::Ref<engine::Button>& button, bool on, const engine::Sprite& onSprite,
                       const engine::Sprite& offSprite) {
  if (!button) return;
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = on ? onSprite : offSprite;
}

// A stored value other than 1 counts as off, so its next toggle turns it on.
inline int Toggled(int stored) { return stored == 1 ? 0 : 1; }

}  // namespace game
