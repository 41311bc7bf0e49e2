#pragma once
#include <functional>
#include <string>

#include "engine/App.hpp"
#include "engine/UI.hpp"

namespace oneline::ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Reference layout: 1080 x 1920 canvas units, y up.
GameObject* Canvas(engine::App& app, const std::string& name, int sortingOrder);
// An anchored rectangle: `anchor` is the point of the parent it hangs from (0..1), `pos` the offset.
GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size);
// Stretched over the whole parent.
GameObject* Fill(GameObject* parent, const std::string& name);
engine::Image* Image(GameObject* go, const std::string& sprite, Color color, bool raycast = false, float corner = 0);
engine::Text* Text(GameObject* go, const std::string& text, float size, Color color, bool bold = false);
// A button with an icon or a label; the click list gets `onClick`.
engine::Button* Button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& sprite, Color color, std::function<void()> onClick);
engine::Button* LabelButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                            const std::string& label, Color color, Color textColor, std::function<void()> onClick);
// A full-screen panel: a dimming scrim that blocks touches, and a card in the middle.
GameObject* Panel(GameObject* canvas, const std::string& name, Vector2 cardSize, GameObject** card);

}  // namespace oneline::ui
