#pragma once
#include "engine/StateSlots.hpp"

namespace sdk {

// Everything the SDK stand-ins keep between calls, for one run of the game, in one object. The run
// owns it (the game's services builder makes one per run and installs it), so a second run in the
// same process starts clean. Each stand-in keeps its own state type, made on first use. Main thread.
class StandIns final : public engine::StateSlots {
 public:
  StandIns() = default;
  ~StandIns();

  // The installed run's, or (outside any run, as in a test of one stand-in) the process's own.
  static StandIns& Current();
  // Not owned; nullptr goes back to the process's own.
  static void Install(StandIns* standIns);
  static StandIns* installed();
};

// Installs fresh stand-ins for as long as it lives and puts the ones before back.
class ScopedStandIns {
 public:
  ScopedStandIns() : previous(StandIns::installed()) { StandIns::Install(&own); }
  ~ScopedStandIns() { StandIns::Install(previous); }
  ScopedStandIns(const ScopedStandIns&) = delete;
  ScopedStandIns& operator=(const ScopedStandIns&) = delete;
  StandIns& standIns() { return own; }

 private:
  StandIns* previous;
  StandIns own;
};

}  // namespace sdk
