#include "scenes/UiBuilder.hpp"

#include "scenes/Palette.hpp"

namespace oneline::ui {

GameObject* Canvas(engine::App& app, const std::string& name, int sortingOrder) {
  GameObject* go = app.CreateGameObject(name);
  auto* c = go->AddComponent<engine::Canvas>();
  c->sortingOrder = sortingOrder;
  return go;
}

GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* go = parent->app()->CreateGameObject(name, parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  go->transform()->localPosition = {pos.x, pos.y, 0};
  return go;
}

GameObject* Fill(GameObject* parent, const std::string& name) {
  GameObject* go = parent->app()->CreateGameObject(name, parent);
  go->AddComponent<engine::RectTransform>()->Stretch();
  return go;
}

engine::Image* Image(GameObject* go, const std::string& sprite, Color color, bool raycast, float corner) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite.name = sprite;
  img->color = color;
  img->raycastTarget = raycast;
  img->cornerRadius = corner;
  return img;
}

engine::Text* Text(GameObject* go, const std::string& text, float size, Color color, bool bold) {
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return t;
}

engine::Button* Button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& sprite, Color color, std::function<void()> onClick) {
  GameObject* go = Rect(parent, name, anchor, pos, size);
  Image(go, sprite, color, true, size.y * 0.3f);
  auto* b = go->AddComponent<engine::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  return b;
}

engine::Button* LabelButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                            const std::string& label, Color color, Color textColor, std::function<void()> onClick) {
  engine::Button* b = Button(parent, name, anchor, pos, size, "button", color, std::move(onClick));
  GameObject* t = Fill(b->gameObject(), name + "Label");
  Text(t, label, size.y * 0.42f, textColor, true);
  return b;
}

GameObject* Panel(GameObject* canvas, const std::string& name, Vector2 cardSize, GameObject** card) {
  GameObject* panel = Fill(canvas, name);
  Image(panel, "", palette::scrim, true);
  GameObject* c = Rect(panel, name + "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
  Image(c, "panel", palette::panel, true, 56);
  if (card) *card = c;
  return panel;
}

}  // namespace oneline::ui
