#pragma once
#include <vector>

#include "engine/App.hpp"
#include "engine/Math.hpp"

namespace oneline {

class Game;

// The sketch pad (build index 2): the pointer draws a freehand curve, and a marker follows the
// pointer along a fixed curve.
void BuildSketchScene(engine::App& app, Game& game);

// The fixed curve's control points, in world units.
const std::vector<engine::Vector3>& SketchCurvePoints();

}  // namespace oneline
