#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

enum class SplineType { CatmullRom, Linear };
enum class SplineSpace { World, Local };

// A curve through control points kept in the object's local space, in order. CatmullRom passes
// smoothly through every point (the ends continue their first and last segments); Linear joins
// them with straight segments. Percentages run along the arc length in world space, 0 at the
// first point and 1 at the last. An index outside 0 .. pointCount() - 1 throws std::out_of_range.
class SplineCurve : public Component {
 public:
  SplineType type = SplineType::CatmullRom;
  int sampleRate = 32;  // samples per segment for arc lengths

  int pointCount() const { return int(points_.size()); }
  Vector3 GetPointPosition(int index, SplineSpace space = SplineSpace::World) const;
  void SetPointPosition(int index, Vector3 position, SplineSpace space = SplineSpace::World);
  std::vector<Vector3> GetPoints(SplineSpace space = SplineSpace::World) const;
  void SetPoints(std::vector<Vector3> points, SplineSpace space = SplineSpace::World);

  // World position at `percent` (clamped to [0, 1]) of the length; the object's position when
  // there are no points.
  Vector3 EvaluatePosition(double percent) const;
  // Unit direction of travel at `percent`; zero when the curve has no length.
  Vector3 EvaluateDirection(double percent) const;
  // World length between two percentages.
  double CalculateLength(double from = 0.0, double to = 1.0) const;

 private:
  struct Table {
    std::vector<Vector3> world;      // control points the table was built from
    std::vector<double> parameter;   // curve parameter of each sample: segment index + fraction
    std::vector<double> cumulative;  // arc length from the start to each sample
  };
  const Table& Sampled() const;
  void CheckIndex(int index, const char* operation) const;
  double ParameterAt(const Table& table, double percent) const;
  Vector3 CurveAt(const std::vector<Vector3>& world, double parameter) const;
  Vector3 CurveDerivativeAt(const std::vector<Vector3>& world, double parameter) const;

  std::vector<Vector3> points_;
  mutable Table table_;
  mutable bool tableValid_ = false;
  mutable SplineType tableType_ = SplineType::CatmullRom;
  mutable int tableRate_ = 0;
};

}  // namespace engine
