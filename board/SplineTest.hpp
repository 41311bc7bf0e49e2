#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/SplineAnchor.hpp"
#include "engine/SplineCurve.hpp"

namespace game {

// Follows the pointer along a curve: the pointer is projected onto the straight line from the
// curve's first to its last point, and the positioner goes to the matching fraction of the
// curve. The projection shows as a debug line and the fraction goes to the log every frame.
class SplineTest : public engine::Component {
 public:
  engine::Ref<engine::SplineCurve> computer;
  engine::Ref<engine::SplineAnchor> positioner;
  engine::Ref<engine::Camera> cam;

  void Start() override;
  void Update() override;

  // The fraction 0 to 1 of the way from `a` to `b` that `pointer` projects to, by distance from
  // `a`, so a pointer behind `a` counts as far as one ahead of it; `projected` is a + the projection.
  static float Fraction(engine::Vector3 a, engine::Vector3 b, engine::Vector3 pointer, engine::Vector3* projected);
};

}  // namespace game
