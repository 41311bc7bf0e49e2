#pragma once
#include <string>

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"

// Small builders for UI objects, shared by every piece of scene authoring.
namespace engine::ui {

// An anchored rectangle under `parent`: `anchor` is the point of the parent it hangs from (0..1),
// `pos` its offset in canvas units.
GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size);
// A rectangle stretched over the whole parent.
GameObject* Stretch(GameObject* parent, const std::string& name);
engine::Image* Picture(GameObject* go, const std::string& sprite, Color color, bool raycast = false, float corner = 0);
engine::Text* Label(GameObject* go, const std::string& text, float size, Color color, bool bold = false);

}  // namespace engine::ui
