/*
 * Moves its object to a clamped fraction of a spline's length and can turn it about z toward the
 * curve's x-y direction.
 */
#include "engine/SplineAnchor.hpp"

#include <cmath>

#include "engine/SplineCurve.hpp"
#include "engine/Transform.hpp"

namespace engine {

void SplineAnchor::SetPercent(double percent) {
  percent_ = percent > 0 ? (percent < 1 ? percent : 1) : 0;
  Rebuild();
}

void SplineAnchor::Rebuild() {
  SplineCurve* s = spline.get();
  if (!s) return;
  transform()->SetPosition(s->EvaluatePosition(percent_));
  if (!applyRotation) return;
  Vector3 d = s->EvaluateDirection(percent_);
  // Without an x-y direction there is no angle to take, so the rotation stays.
  if (d.x == 0 && d.y == 0) return;
  Vector3 e = transform()->eulerAngles();
  transform()->SetEulerAngles({e.x, e.y, std::atan2(d.y, d.x) * math::Rad2Deg});
}

}  // namespace engine
