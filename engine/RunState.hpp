#pragma once
#include "engine/PerRun.hpp"

namespace engine {

// What the engine's static services keep for one run of the game (the preference and text stores
// with the data directory's lock, the application's notifications and quit request, the random
// generator, the log's record), in one object. The run owns it and installs it first, so a second
// run in the same process starts clean. Main thread.
class RunState final : public PerRun<RunState> {
 public:
  RunState() = default;

  // The process's own, used while no run is installed. Never destroyed: a static's destructor may
  // still log at exit.
  static RunState& Outside() {
    static RunState* own = new RunState;
    return *own;
  }
};

using ScopedRunState = ScopedRun<RunState>;

}  // namespace engine
