#pragma once
#include "engine/App.hpp"
#include "engine/Json.hpp"

namespace oneline {

// A snapshot of what a player and a tester care about, for the headless runner's --state file.
engine::Json CaptureState(engine::App& app);
// Whether the frame is settled: no scene load is pending and the play scene's manager has finished
// starting (its figure is in place).
bool SceneSettled(engine::App& app);
// The audio part: each fixed source of the sound player, and the one-shots since the last call.
engine::Json CaptureAudio(engine::App& app);

}  // namespace oneline
