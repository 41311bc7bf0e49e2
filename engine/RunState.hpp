#pragma once
#include "engine/StateSlots.hpp"

namespace engine {

// What the engine's static services keep for one run of the game (the preference and text stores
// with the data directory's lock, the application's notifications and quit request, the random
// generator, the log's record), in one object. The run owns it and installs it first, so a second
// run in the same process starts clean. Main thread.
class RunState final : public StateSlots {
 public:
  RunState() = default;
  ~RunState();

  // The installed run's, or (outside any run, as in a test of one service) the process's own.
  static RunState& Current();
  // The process's own, used while no run is installed.
  static RunState& Outside();
  // Not owned; nullptr goes back to the process's own.
  static void Install(RunState* state);
  static RunState* installed();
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
