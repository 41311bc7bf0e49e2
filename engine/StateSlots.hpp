#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// One state object per type, made on first use: each service keeps its own state type, even one
// local to its file, and the holder needs to know none of them. Let go of in reverse order of making.
// Main thread.
class StateSlots {
 public:
  StateSlots() = default;
  StateSlots(const StateSlots&) = delete;
  StateSlots& operator=(const StateSlots&) = delete;

  template <class State>
  State& Of() {
    for (auto& [key, slot] : slots)
      if (key == &kKey<State>) return static_cast<Slot<State>&>(*slot).state;
    slots.emplace_back(&kKey<State>, std::make_unique<Slot<State>>());
    return static_cast<Slot<State>&>(*slots.back().second).state;
  }

 protected:
  ~StateSlots() {
    while (!slots.empty()) slots.pop_back();
  }

 private:
  struct AnySlot {
    virtual ~AnySlot() = default;
  };
  template <class State>
  struct Slot final : AnySlot {
    State state;
  };
  // One address per state type.
  template <class State>
  static constexpr char kKey = 0;
  // A handful of services: a list in the order of making.
  std::vector<std::pair<const void*, std::unique_ptr<AnySlot>>> slots;
};

}  // namespace engine
