/*
 * Composes the engine's basic UI pieces into canvases, buttons and panels. LabelButton builds on
 * Button, and sizes inside a button derive from its height, so buttons of different sizes keep
 * their proportions.
 */
#include "scenes/UiBuilder.hpp"

#include "presentation/PressFeedback.hpp"
#include "scenes/Palette.hpp"

namespace oneline::ui {

GameObject* Canvas(engine::App& app, const std::string& name, int sortingOrder) {
  GameObject* go = app.CreateGameObject(name);
  auto* c = go->AddComponent<engine::Canvas>();
  c->sortingOrder = sortingOrder;
  return go;
}

engine::Button* Button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& sprite, Color color, std::function<void()> onClick) {
  GameObject* go = Rect(parent, name, anchor, pos, size);
  Picture(go, sprite, color, true, size.y * 0.3f);
  auto* b = go->AddComponent<engine::Button>();
  // An empty function is left out, since calling an empty std::function throws; callers may pass
  // none and add listeners later.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  go->AddComponent<game::PressFeedback>();
  return b;
}

engine::Button* LabelButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                            const std::string& label, Color color, Color textColor, std::function<void()> onClick) {
  engine::Button* b = Button(parent, name, anchor, pos, size, "button", color, std::move(onClick));
  GameObject* t = Stretch(b->gameObject(), name + "Label");
  // Text size follows the height: a button 100 units tall gets 42-unit text.
  Label(t, label, size.y * 0.42f, textColor, true);
  return b;
}

GameObject* Panel(GameObject* canvas, const std::string& name, Vector2 cardSize, GameObject** card) {
  GameObject* panel = Stretch(canvas, name);
  Picture(panel, "", palette::scrim, true);
  GameObject* c = Rect(panel, name + "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
  Picture(c, "panel", palette::panel, true, 56);
  // The card is an optional result: pass null when only the panel is needed, otherwise put the
  // panel's contents on the card.
  if (card) *card = c;
  return panel;
}

}  // namespace oneline::ui
