#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Rendering.hpp"

namespace engine {

// A screen-space canvas; its size in canvas units is the screen divided by the scale that fits the
// reference resolution, so anchored children follow the window's edges.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  float scaleFactor() const;
  Vector2 canvasSize() const;
  // Live canvases are listed with the event system, so a raycast need not search the scene.
  void OnEnable() override;
  void OnDisable() override;
};

// An anchored rectangle. Its offset from the anchor point is the transform's local position.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
  void Stretch() { anchorMin = {0, 0}, anchorMax = {1, 1}, sizeDelta = {0, 0}; }
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // The rectangle in screen pixels (origin lower left), scale included, rotation ignored.
  Rect ScreenRect() const;
  // Size in the element's own units.
  Vector2 RectSize() const;
  float ScreenScale() const;  // screen pixels per unit of this element

 private:
  struct Frame {
    Rect local;  // in the element's own units
    Vector2 offset{};
    Vector2 scale{1, 1};  // screen = offset + scale * local
  };
  Frame Compute() const;
  friend class Canvas;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool preserveAspect = false;
  float cornerRadius = 0;  // rounded corners in element units, drawing only
  void SetNativeSize();
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 48;
  bool bold = false;
  Align alignment = Align::Center;
  Text() { raycastTarget = false; }
};

// A list of callbacks, as a button's click list.
class CallbackList {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    auto copy = listeners_;
    for (auto& f : copy) f();
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
 public:
  CallbackList onClick;
  bool interactable = true;
  CallbackList onPress;  // when a touch begins on the button
};

}  // namespace engine
