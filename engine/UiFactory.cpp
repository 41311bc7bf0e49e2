/*
 * Creates UI objects and fills in their components. Rect and Stretch make a child with a
 * RectTransform; Picture and Label add a graphic to an object that already exists. Each returns
 * what it made so the caller can adjust it further.
 */
#include "engine/UiFactory.hpp"

#include "engine/App.hpp"

namespace engine::ui {

GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  // The parent supplies the app, so it must not be null.
  GameObject* go = parent->app()->CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Equal anchors make sizeDelta the absolute size, independent of the parent's.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  // RectTransform reads this local position as the offset from the anchor.
  go->transform()->localPosition = {pos.x, pos.y, 0};
  return go;
}

GameObject* Stretch(GameObject* parent, const std::string& name) {
  GameObject* go = parent->app()->CreateGameObject(name, parent);
  go->AddComponent<RectTransform>()->Stretch();
  return go;
}

engine::Image* Picture(GameObject* go, const std::string& sprite, Color color, bool raycast, float corner) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite.name = sprite;
  img->color = color;
  img->raycastTarget = raycast;
  img->cornerRadius = corner;
  return img;
}

engine::Text* Label(GameObject* go, const std::string& text, float size, Color color, bool bold) {
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return t;
}

}  // namespace engine::ui
