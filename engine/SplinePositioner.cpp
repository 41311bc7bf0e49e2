/*
 * Places its object at a clamped fraction of a spline and, when asked, sets its z angle from the
 * curve's direction, keeping x and y.
 */
#include "engine/SplinePositioner.hpp"

#include <cmath>

#include "engine/SplineComputer.hpp"
#include "engine/Transform.hpp"

namespace engine {

void SplinePositioner::SetPercent(double percent) {
  // NaN fails the first comparison and becomes 0.
  percent_ = percent > 0 ? (percent < 1 ? percent : 1) : 0;
  Rebuild();
}

void SplinePositioner::Rebuild() {
  SplineComputer* s = spline.get();
  if (!s) return;
  transform()->SetPosition(s->EvaluatePosition(percent_));
  if (!applyRotation) return;
  Vector3 d = s->EvaluateDirection(percent_);
  if (d.x == 0 && d.y == 0) return;
  Vector3 e = transform()->eulerAngles();
  transform()->SetEulerAngles({e.x, e.y, std::atan2(d.y, d.x) * Mathf::Rad2Deg});
}

}  // namespace engine
