#pragma once
#include "engine/ValueTween.hpp"

namespace engine {

// Fast: each Euler angle turns the short way (350 to 10 passes through 0) and ends on the angle
// given. FastBeyond360: the angles move as numbers, so 0 to 720 turns twice. LocalAxisAdd: the
// angles are added to the start.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

class RotationTween : public ValueTween<Vector3> {
 public:
  RotationTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endAngles, float seconds,
                RotateMode mode);
  RotateMode mode() const { return mode_; }

 protected:
  void Initialize() override;
  void Render(int loop, float eased) override;
  Vector3 Change(const Vector3& start, const Vector3& end) const override;

 private:
  RotateMode mode_;
};

}  // namespace engine
