#include "engine/RotationTween.hpp"

namespace engine {

Vector3 RotationTween::Change(const Vector3& start, const Vector3& end) const {
  return {math::DeltaAngle(start.x, end.x), math::DeltaAngle(start.y, end.y), math::DeltaAngle(start.z, end.z)};
}

void RotationTween::Render(int loop, float eased) {
  if (loopType == LoopType::Incremental) return ValueTween<Vector3>::Render(loop, eased);
  // The short way may cross 360: near the end the angle is measured back from the end as given,
  // so both ends read exactly as given and the turn stays continuous.
  if (eased == 1) return Write(end_);
  if (eased == 0) return Write(start_);
  Write(eased >= 0.5f ? end_ - change_ * (1 - eased) : start_ + change_ * eased);
}

}  // namespace engine
