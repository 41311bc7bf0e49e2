#pragma once
#include "engine/App.hpp"
#include "engine/Json.hpp"

namespace oneline {

// A snapshot of what a player and a tester care about, for the headless runner's --state file.
engine::Json CaptureState(engine::App& app);
// Every sprite shape with its outline points (shape-local) and built polyline size; every spline
// positioner with its fraction; the debug lines showing in this frame.
engine::Json CaptureShapes(engine::App& app);
engine::Json CaptureSplineAnchors(engine::App& app);
engine::Json CaptureDebugLines(const engine::App& app);
// Whether the frame is settled: no scene load is pending and the play scene's manager has finished
// starting (its figure is in place).
bool SceneSettled(engine::App& app);
// The audio part: each fixed source of the sound player, and the one-shots since the last call.
engine::Json CaptureAudio(engine::App& app);
// Every UI control shown, back to front: its name, its rectangle in screen pixels ([left, top, right,
// bottom], y down as in a screenshot) and whether a tap at its middle reaches it rather than an ad,
// another control or a dialog in front.
engine::Json CaptureUi(engine::App& app);
// The ad part: what is on screen, each network's loaded formats, the interstitial timer.
engine::Json CaptureAds(engine::App& app);

}  // namespace oneline
