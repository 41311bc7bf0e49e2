/*
 * Links a component to its owner and, through it, to the app that runs its timers and routines.
 * Enabling and disabling change a flag here, and the matching callbacks follow only when the owner
 * is active. Delayed calls travel as method names: they are checked on scheduling, and CallMethod
 * looks the name up in the registered table when it runs.
 */
#include "engine/Component.hpp"

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
App* Component::app() const { return owner_ ? owner_->app() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // The new flag is already stored, but no callback runs now while the object is inactive, still
  // being built or about to be destroyed.
  if (!owner_ || !owner_->activeInHierarchy() || pendingAwake_ || destroyPending_) return;
  if (e) {
    owner_->app()->AwakeAndEnable(this);
  } else if (enableNotified_) {
    // Cleared before the call, so code running inside OnDisable already finds the pair closed.
    enableNotified_ = false;
    OnDisable();
  }
}

void Component::Invoke(const std::string& method, float delay) {
  if (!HasMethod(method)) {
    Debug::LogError("Invoke: method \"" + method + "\" is not known on " + (owner_ ? owner_->name : "?"));
    return;
  }
  app()->ScheduleInvoke(this, method, delay, 0, false);
}

void Component::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
  if (!HasMethod(method)) {
    Debug::LogError("InvokeRepeating: method \"" + method + "\" is not known on " + (owner_ ? owner_->name : "?"));
    return;
  }
  app()->ScheduleInvoke(this, method, delay, repeatRate, true);
}

void Component::CancelInvoke() {
  // The null name means no filter by method; the overload below passes one.
  if (app()) app()->CancelInvokes(this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
  if (app()) app()->CancelInvokes(this, &method);
}
bool Component::IsInvoking() const { return app() && app()->HasInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return app() && app()->HasInvoke(this, &method); }

bool Component::CallMethod(const std::string& method) {
  auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  auto fn = it->second;  // the call may register or erase methods
  fn();
  return true;
}

RoutineId Component::StartRoutine(Routine routine) { return app()->StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) {
  if (app()) app()->StopRoutine(id);
}
void Component::StopAllRoutines() {
  if (app()) app()->StopRoutines(this);
}

}  // namespace engine
