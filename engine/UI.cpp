/*
 * Lays out canvases and anchored rectangles. A rectangle's frame is computed on demand by
 * recursion up its parents until a canvas, or a parent without UI, supplies the root size and
 * scale. Nothing is cached, so a change of anchors, scale or screen size shows in the next query,
 * and each query costs a walk up the tree.
 */
#include "engine/UI.hpp"

#include <algorithm>

#include "engine/App.hpp"
#include "engine/EventSystem.hpp"

namespace engine {

float Canvas::scaleFactor() const {
  Vector2 s = app() ? app()->screenSize() : referenceResolution;
  // The smaller ratio makes the whole reference area fit: a 1080x2400 screen against 1080x1920
  // gives min(1, 1.25) = 1, and canvasSize then reports 1080x2400.
  return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
}

Vector2 Canvas::canvasSize() const {
  Vector2 s = app() ? app()->screenSize() : referenceResolution;
  float k = scaleFactor();
  // A screen with a zero side gives scale 0, which must not be divided by.
  return k > 0 ? s / k : referenceResolution;
}

void Canvas::OnEnable() {
  if (app()) app()->eventSystem().AddCanvas(this);
}

void Canvas::OnDisable() {
  if (app()) app()->eventSystem().RemoveCanvas(this);
}

Vector2 RectTransform::anchoredPosition() const { return transform()->localPosition.xy(); }
void RectTransform::SetAnchoredPosition(Vector2 p) {
  transform()->localPosition.x = p.x;
  transform()->localPosition.y = p.y;
}

RectTransform::Frame RectTransform::Compute() const {
  Frame parentFrame;
  Transform* parent = transform()->parent();
  GameObject* pgo = parent ? parent->gameObject() : nullptr;
  // A parent that carries both a RectTransform and a Canvas counts as the canvas, so the recursion
  // stops there.
  if (auto* prt = pgo ? pgo->GetComponent<RectTransform>() : nullptr; prt && !pgo->GetComponent<Canvas>()) {
    parentFrame = prt->Compute();
  } else if (auto* canvas = pgo ? pgo->GetComponent<Canvas>() : nullptr) {
    Vector2 size = canvas->canvasSize();
    parentFrame.local = {0, 0, size.x, size.y};
    float k = canvas->scaleFactor();
    parentFrame.scale = {k, k};
  } else {
    Vector2 s = app() ? app()->screenSize() : Vector2{1080, 1920};
    parentFrame.local = {0, 0, s.x, s.y};
  }
  const Rect& pr = parentFrame.local;
  Vector2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vector2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // With both anchors on one point the span is zero and sizeDelta is the full size; stretched
  // across a parent 1000 wide, a sizeDelta of -40 gives 960.
  Vector2 size = (aMax - aMin) + sizeDelta;
  Vector2 pivotPos = aMin + Vector2{(aMax.x - aMin.x) * pivot.x, (aMax.y - aMin.y) * pivot.y} + anchoredPosition();
  Vector3 ls = transform()->localScale;
  Frame f;
  // Puts the local origin on the pivot, so scaling grows the rectangle around it: width 200 with
  // pivot 0.5 runs from -100 to 100.
  f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.offset = parentFrame.offset + Vector2{parentFrame.scale.x * pivotPos.x, parentFrame.scale.y * pivotPos.y};
  f.scale = {parentFrame.scale.x * ls.x, parentFrame.scale.y * ls.y};
  return f;
}

Rect RectTransform::ScreenRect() const {
  Frame f = Compute();
  Vector2 a = f.offset + Vector2{f.scale.x * f.local.x, f.scale.y * f.local.y};
  Vector2 b = f.offset + Vector2{f.scale.x * (f.local.x + f.local.width), f.scale.y * (f.local.y + f.local.height)};
  // A negative scale swaps the corners; min and abs keep the size from going negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 RectTransform::RectSize() const {
  Frame f = Compute();
  return {f.local.width, f.local.height};
}

float RectTransform::ScreenScale() const {
  Frame f = Compute();
  return std::abs(f.scale.y);
}

void Image::SetNativeSize() {
  if (sprite.empty()) return;
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->sizeDelta = sprite.pixelSize;
}

}  // namespace engine
