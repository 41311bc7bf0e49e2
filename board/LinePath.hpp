#pragma once
#include <array>
#include <vector>

#include "engine/Colliders.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Transform.hpp"

namespace engine {
class SplineCurve;
}

namespace game {
class OneLineCorner;

// One edge of a figure. The figure keeps these by value and changes the flags in place, by index.
struct LinePath {
  engine::Ref<engine::Transform> pointParent;          // children are the points (splines off)
  engine::Ref<engine::SplineCurve> splineComputer;     // control points are the points (splines on)
  std::vector<engine::Ref<engine::Transform>> points;  // drawing order; reversed while entered from corners[1]
  std::array<engine::Ref<OneLineCorner>, 2> corners;   // [0] at the first authored point, [1] at the last
  engine::Ref<engine::EdgeCollider2D> edge;
  engine::Ref<engine::LineRenderer> lineLevel;  // the whole edge; may be missing
  engine::Ref<engine::LineRenderer> lineDraw;   // the traced part; inactive while nothing is traced
  bool isCompleted = false;
  bool pathReversed = false;
};

}  // namespace game
