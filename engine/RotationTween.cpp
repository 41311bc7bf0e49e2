#include "engine/RotationTween.hpp"

namespace engine {

RotationTween::RotationTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endAngles,
                             float seconds, RotateMode mode)
    : ValueTween<Vector3>(std::move(getter), std::move(setter), endAngles, seconds), mode_(mode) {}

void RotationTween::Initialize() {
  if (mode_ == RotateMode::LocalAxisAdd) relative = true;
  ValueTween<Vector3>::Initialize();
}

Vector3 RotationTween::Change(const Vector3& start, const Vector3& end) const {
  if (mode_ != RotateMode::Fast) return end - start;
  return {math::DeltaAngle(start.x, end.x), math::DeltaAngle(start.y, end.y), math::DeltaAngle(start.z, end.z)};
}

void RotationTween::Render(int loop, float eased) {
  if (mode_ != RotateMode::Fast || loopType == LoopType::Incremental) return ValueTween<Vector3>::Render(loop, eased);
  // The short way may cross 360: near the end the angle is measured back from the end as given,
  // so both ends read exactly as given and the turn stays continuous.
  if (eased == 1) return Write(end_);
  if (eased == 0) return Write(start_);
  Write(eased >= 0.5f ? end_ - change_ * (1 - eased) : start_ + change_ * eased);
}

}  // namespace engine
