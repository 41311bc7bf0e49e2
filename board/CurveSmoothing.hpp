#pragma once
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/Math.hpp"

namespace game {

// Adds points to curved edges until no turn between neighbouring segments exceeds `maxTurn`
// degrees. The curve still passes through every authored point (a cubic spline through
// them), so the figure keeps its shape; its ends stay on the corners and leave them in the
// directions they did.
namespace CurveSmoothing {

inline constexpr float kTargetTurn = 7;  // degrees: below the limit, with room for rounding in files

std::vector<engine::Vector2> Smooth(const std::vector<engine::Vector2>& points, float maxTurn = kTargetTurn);
// Smooths every edge of the level that turns more than `maxTurn`; returns how many changed.
int SmoothLevel(LevelFile& level, float maxTurn = kTargetTurn);

}  // namespace CurveSmoothing

}  // namespace game
