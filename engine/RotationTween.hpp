#pragma once
#include "engine/ValueTween.hpp"

namespace engine {

// Each Euler angle turns the short way (350 to 10 passes through 0) and ends on the angle given.
class RotationTween : public ValueTween<Vector3> {
 public:
  using ValueTween<Vector3>::ValueTween;

 protected:
  void Render(int loop, float eased) override;
  Vector3 Change(const Vector3& start, const Vector3& end) const override;
};

}  // namespace engine
