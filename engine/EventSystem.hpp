#pragma once
#include <map>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace engine {

class App;
class GameObject;
class Canvas;

struct RaycastResult {
  GameObject* gameObject;
  Graphic* graphic;
};

// Raycasts UI elements under a screen point and turns touches into button clicks: a click fires
// when a touch ends over the button it began on.
class EventSystem {
 public:
  static EventSystem* current();
  // Front-most first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  bool IsPointerOverUI(Vector2 screenPosition) const { return !RaycastAll(screenPosition).empty(); }
  // Graphics of every canvas in drawing order (back to front).
  std::vector<Graphic*> DrawOrder() const;
  Button* ButtonAt(Vector2 screenPosition) const;
  // Whether a touch that began on `button` is still down.
  bool IsHeld(const Button* button) const;
  void Process(App& app);
  long long clickCount() const { return clicks_; }
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

 private:
  std::vector<Ref<Canvas>> canvases_;  // enabled on active objects, in the order they came
  std::map<int, Ref<Button>> pressed_;
  long long clicks_ = 0;
};

}  // namespace engine
