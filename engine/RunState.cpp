#include "engine/RunState.hpp"

namespace engine {
namespace {

RunState*& Installed() {
  static RunState* state = nullptr;
  return state;
}

}  // namespace

RunState::~RunState() {
  // What the states do as they go (a store logging its close) reaches the process's own.
  if (Installed() == this) Installed() = nullptr;
}

RunState& RunState::Current() {
  RunState* state = Installed();
  return state ? *state : Outside();
}

RunState& RunState::Outside() {
  // Never destroyed: a static's destructor may still log at exit.
  static RunState* own = new RunState;
  return *own;
}

void RunState::Install(RunState* state) { Installed() = state; }

RunState* RunState::installed() { return Installed(); }

}  // namespace engine
