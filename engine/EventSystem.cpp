/*
 * Turns the frame's touches into button presses and clicks. Process asks ButtonAt for the button
 * under a touch, ButtonAt starts from the first hit of RaycastAll, and RaycastAll walks DrawOrder
 * backwards, so what is drawn last is hit first. pressed_ remembers, by finger id, the button a
 * touch began on until that touch ends or is cancelled.
 */
#include "engine/EventSystem.hpp"

#include <algorithm>

#include "engine/App.hpp"

namespace engine {

EventSystem* EventSystem::current() { return App::HasCurrent() ? &App::Current().eventSystem() : nullptr; }

// Parents are listed before their children and siblings in child order, so a child draws over its
// parent. An object that is off drops its whole subtree.
static void Collect(GameObject* go, std::vector<Graphic*>& out) {
  if (!go->activeSelf()) return;
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (Transform* t : go->transform()->children()) Collect(t->gameObject(), out);
}

void EventSystem::AddCanvas(Canvas* canvas) {
  Ref<Canvas> ref(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  Ref<Canvas> ref(canvas);
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), ref), canvases_.end());
}

std::vector<Graphic*> EventSystem::DrawOrder() const {
  std::vector<Graphic*> out;
  std::vector<Canvas*> canvases;
  for (auto& c : canvases_)
    if (Canvas* live = c.get(); live && live->isActiveAndEnabled()) canvases.push_back(live);
  // A canvas inside another is drawn with its parent, in hierarchy order, not a second time.
  std::erase_if(canvases, [](Canvas* c) {
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
  });
  // The sort is stable, so canvases with equal sortingOrder keep the order in which they were
  // added.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) Collect(c->gameObject(), out);
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
  std::vector<RaycastResult> hits;
  auto order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    // A graphic that is no raycast target lets the point through to whatever lies behind it.
    if (!g->raycastTarget) continue;
    auto* rt = g->gameObject()->GetComponent<RectTransform>();
    if (!rt) continue;
    if (rt->ScreenRect().Contains(p)) hits.push_back({g->gameObject(), g});
  }
  return hits;
}

Button* EventSystem::ButtonAt(Vector2 p) const {
  auto hits = RaycastAll(p);
  if (hits.empty()) return nullptr;
  // The front-most element takes the touch; the click goes to the nearest button up its hierarchy.
  for (Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

bool EventSystem::IsHeld(const Button* button) const {
  if (!button) return false;
  for (const auto& [finger, b] : pressed_)
    if (b.get() == button) return true;
  return false;
}

void EventSystem::Process(App& app) {
  for (const Touch& t : app.input().touches) {
    if (t.phase == TouchPhase::Began) {
      Button* b = ButtonAt(t.position);
      // Stored even when null or not interactable: interactable is asked again when the touch
      // ends.
      pressed_[t.fingerId] = Ref<Button>(b);
      if (b && b->interactable) b->onPress.Invoke();
    } else if (t.phase == TouchPhase::Ended) {
      auto it = pressed_.find(t.fingerId);
      if (it == pressed_.end()) continue;
      // Copied and erased before onClick runs, so a listener that asks IsHeld no longer counts
      // this finger.
      Ref<Button> began = it->second;
      pressed_.erase(it);
      Button* now = ButtonAt(t.position);
      // `now` is tested first because a touch that began and ended off every button has null on
      // both sides.
      if (now && began.get() == now && now->interactable) {
        ++clicks_;
        now->onClick.Invoke();
      }
    } else if (t.phase == TouchPhase::Canceled) {
      pressed_.erase(t.fingerId);
    }
  }
}

}  // namespace engine
