#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.hpp"
#include "engine/Transform.hpp"

namespace engine {

class Component;
class App;

class GameObject : public Object {
 public:
  GameObject(App* app, std::string name);
  ~GameObject() override;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  App* app() const { return app_; }
  // Increases with each object the app creates: the order of the app's object list.
  uint64_t creationSerial() const { return serial_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Created now; Awake (and OnEnable) run now when the object is active, unless a scene is being built.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsBeingDestroyed(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Children are found by name down the hierarchy ("Panel/Button" paths allowed).
  GameObject* FindChild(const std::string& path) const;

  bool dontDestroyOnLoad = false;
  bool destroyPending = false;
  std::string tag;

 private:
  friend class App;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void OnHierarchyActivityMaybeChanged(bool wasActive);
  void PropagateActivity(bool nowActive);
  bool IsBeingDestroyed(const Component* c) const;
  // Every remembered activeInHierarchy is stale from now on.
  void ActivityChanged();

  App* app_;
  uint64_t serial_ = 0;
  Transform transform_;
  bool activeSelf_ = true;
  // activeInHierarchy as last worked out, valid while the app's activity epoch has not moved: the
  // frame asks it of every component's object and the walk up the parents was most of a frame.
  mutable uint64_t activeEpoch_ = 0;
  mutable bool activeRemembered_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (auto* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children())
    for (T* t : c->gameObject()->template GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
