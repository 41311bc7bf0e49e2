#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace engine {

class SplineCurve;

// Keeps its object at a fraction of a spline's length, following the spline when it changes.
// Does nothing while `spline` is absent.
class SplineAnchor : public Component {
 public:
  Ref<SplineCurve> spline;
  bool applyRotation = false;  // also turn the object (z) along the direction of travel

  // Clamped to [0, 1]; the object moves at once.
  void SetPercent(double percent);
  double percent() const { return percent_; }
  void Rebuild();

  void Update() override { Rebuild(); }

 private:
  double percent_ = 0;
};

}  // namespace engine
