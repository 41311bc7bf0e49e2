#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Object.hpp"
#include "engine/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class App;

using RoutineId = uint64_t;

// A behaviour on a game object. Lifecycle: Awake, OnEnable, Start (once, before the first Update),
// Update (once per frame), OnDisable, OnDestroy.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  App* app() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A class without an Update of its own reaches this once; the frame loop then passes it over.
  virtual void Update() { hasUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false).
  virtual void OnPause(bool /*paused*/) {}

  // Delayed calls by method name; the class registers the names it may be invoked by.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;
  // Runs a registered method now, as a delayed call would; false when the name is unknown.
  bool CallMethod(const std::string& method);
  bool HasMethod(const std::string& method) const { return methods_.count(method) > 0; }

  // Routines run until their first wait now, then resume from the frame loop.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  void RegisterMethod(std::string method, std::function<void()> fn) { methods_[std::move(method)] = std::move(fn); }

 private:
  friend class GameObject;
  friend class App;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool pendingAwake_ = false;    // created while a scene was being built
  bool destroyPending_ = false;
  bool hasUpdate_ = true;  // until the base Update ran
  std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace engine
