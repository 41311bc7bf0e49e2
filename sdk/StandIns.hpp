#pragma once
#include "engine/PerRun.hpp"

namespace sdk {

// Everything the SDK stand-ins keep between calls, for one run of the game, in one object. The run
// owns it (the game's services builder makes one per run and installs it), so a second run in the
// same process starts clean. Each stand-in keeps its own state type, made on first use. Main thread.
class StandIns final : public engine::PerRun<StandIns> {
 public:
  StandIns() = default;

  // The process's own, used while no run is installed; let go of at exit, closing what it holds.
  static StandIns& Outside() {
    static StandIns own;
    return own;
  }
};

using ScopedStandIns = engine::ScopedRun<StandIns>;

}  // namespace sdk
