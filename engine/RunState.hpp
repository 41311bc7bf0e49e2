#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// What the engine's static services keep for one run of the game (the preference and text stores
// with the data directory's lock, the application's notifications and quit request, the random
// generator, the log's record), in one object. The run owns it and installs it first, so a second
// run in the same process starts clean. Each service keeps its own state type, made on first use.
// Main thread.
class RunState {
 public:
  RunState() = default;
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  template <class State>
  State& Of() {
    for (auto& [key, slot] : slots)
      if (key == &kKey<State>) return static_cast<Slot<State>&>(*slot).state;
    slots.emplace_back(&kKey<State>, std::make_unique<Slot<State>>());
    return static_cast<Slot<State>&>(*slots.back().second).state;
  }

  // The installed run's, or (outside any run, as in a test of one service) the process's own.
  static RunState& Current();
  // The process's own, used while no run is installed.
  static RunState& Outside();
  // Not owned; nullptr goes back to the process's own.
  static void Install(RunState* state);
  static RunState* installed();

 private:
  struct AnySlot {
    virtual ~AnySlot() = default;
  };
  template <class State>
  struct Slot final : AnySlot {
    State state;
  };
  // One address per state type, even for types local to one file.
  template <class State>
  static constexpr char kKey = 0;
  // A handful of services: a list in the order of making, let go of in reverse order.
  std::vector<std::pair<const void*, std::unique_ptr<AnySlot>>> slots;
};

// Installs a fresh run state for as long as it lives and puts the one before back.
class ScopedRunState {
 public:
  ScopedRunState() : previous(RunState::installed()) { RunState::Install(&own); }
  ~ScopedRunState() { RunState::Install(previous); }
  ScopedRunState(const ScopedRunState&) = delete;
  ScopedRunState& operator=(const ScopedRunState&) = delete;
  RunState& state() { return own; }

 private:
  RunState* previous;
  RunState own;
};

}  // namespace engine
