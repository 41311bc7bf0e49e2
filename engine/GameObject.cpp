/*
 * Keeps an object's active state and tells its components when that state changes. SetActive flips
 * the object's own flag, moves the app's activity epoch so remembered answers go stale, and then
 * walks components and children if the effective state really changed.
 */
#include "engine/GameObject.hpp"

#include "engine/App.hpp"
#include "engine/Component.hpp"

namespace engine {

GameObject::GameObject(App* app, std::string n) : app_(app), transform_(this) { name = std::move(n); }

GameObject::~GameObject() {
  transform_.RetireHandle();
  Retire();
}

bool GameObject::activeInHierarchy() const {
  if (!app_) {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (!t->gameObject()->activeSelf_) return false;
    return true;
  }
  // The recursion also fills the memory of the ancestors it asks, so a sibling asked later in the
  // same epoch stops at the shared parent.
  if (activeEpoch_ == app_->activityEpoch_) return activeRemembered_;
  const Transform* parent = transform_.parent();
  bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  activeRemembered_ = active;
  activeEpoch_ = app_->activityEpoch_;
  return active;
}

void GameObject::ActivityChanged() {
  if (app_) ++app_->activityEpoch_;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Must be read before the flag changes. Under an inactive parent it is false before and after,
  // so nothing is propagated.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  ActivityChanged();
  OnHierarchyActivityMaybeChanged(was);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now != wasActive) PropagateActivity(now);
}

// Called on the object whose activity changed, then on each descendant that is active by itself
// (one inactive by itself did not change). Parents first both ways.
void GameObject::PropagateActivity(bool nowActive) {
  // Indexed, with the size read again each round, because a callback may add components and move
  // the vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    // A callback switched the object back: that nested switch has told everything below.
    if (activeInHierarchy() != nowActive) return;
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    if (nowActive) {
      if (c->pendingAwake_) continue;  // the build scope will wake it
      app_->AwakeAndEnable(c);
    } else {
      if (c->enableNotified_) {
        // Cleared before the call, so a nested switch made inside OnDisable does not notify this
        // component twice.
        c->enableNotified_ = false;
        c->OnDisable();
      }
      app_->StopRoutines(c);
    }
  }
  // Iterates over its own copy, since callbacks may change the list of children.
  auto kids = transform_.children();
  for (Transform* t : kids) {
    if (activeInHierarchy() != nowActive) return;
    GameObject* child = t->gameObject();
    if (child->activeSelf_) child->PropagateActivity(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) { app_->Attach(this, std::move(c)); }

bool GameObject::IsBeingDestroyed(const Component* c) const { return c->destroyPending_; }

// The first part of a path must name a direct child, while a single name is searched at any depth,
// direct children first. So "Panel/Button" finds a Button anywhere below a child named Panel, and
// moves on to the next Panel if the first has none.
GameObject* GameObject::FindChild(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* t : transform_.children()) {
    GameObject* g = t->gameObject();
    if (g->name == head) {
      if (slash == std::string::npos) return g;
      if (auto* r = g->FindChild(path.substr(slash + 1))) return r;
    }
  }
  if (slash == std::string::npos) {
    for (Transform* t : transform_.children())
      if (auto* r = t->gameObject()->FindChild(path)) return r;
  }
  return nullptr;
}

}  // namespace engine
