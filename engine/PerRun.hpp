#pragma once
#include "engine/StateSlots.hpp"

namespace engine {

// The state holder of type T that a run installs for as long as it lives. Current() is the
// installed one or, outside any run (a test of one service), T::Outside(), the process's own.
// Main thread.
template <class T>
class PerRun : public StateSlots {
 public:
  static T& Current() {
    T* installed = Slot();
    return installed ? *installed : T::Outside();
  }
  // Not owned; nullptr goes back to T::Outside().
  static void Install(T* state) { Slot() = state; }
  static T* installed() { return Slot(); }

 protected:
  PerRun() = default;
  // Uninstalled before the states go, so what they do as they go reaches the process's own.
  ~PerRun() {
    if (Slot() == this) Slot() = nullptr;
  }

 private:
  static T*& Slot() {
    static T* slot = nullptr;
    return slot;
  }
};

// Installs a fresh T for as long as it lives and puts the one before back.
template <class T>
class ScopedRun {
 public:
  ScopedRun() : previous_(T::installed()) { T::Install(&own_); }
  ~ScopedRun() { T::Install(previous_); }
  ScopedRun(const ScopedRun&) = delete;
  ScopedRun& operator=(const ScopedRun&) = delete;

 private:
  T* previous_;
  T own_;
};

}  // namespace engine
