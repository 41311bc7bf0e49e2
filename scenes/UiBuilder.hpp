#pragma once
#include <functional>
#include <string>

#include "engine/App.hpp"
#include "engine/UI.hpp"
#include "engine/UiFactory.hpp"

namespace oneline::ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using engine::ui::Label;
using engine::ui::Picture;
using engine::ui::Rect;
using engine::ui::Stretch;

// Reference layout: 1080 x 1920 canvas units, y up.
GameObject* Canvas(engine::App& app, const std::string& name, int sortingOrder);
// A button with an icon or a label; the click list gets `onClick`.
engine::Button* Button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& sprite, Color color, std::function<void()> onClick);
engine::Button* LabelButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                            const std::string& label, Color color, Color textColor, std::function<void()> onClick);
// A full-screen panel: a dimming scrim that blocks touches, and a card in the middle.
GameObject* Panel(GameObject* canvas, const std::string& name, Vector2 cardSize, GameObject** card);

}  // namespace oneline::ui
