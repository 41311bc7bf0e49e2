#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Transform.hpp"

namespace engine {
class SplineCurve;
}

namespace game {

// A line that draws itself along an authored route, vertex by vertex, holds the finished route for
// `waitTime` seconds and starts again; it plays while its object is active.
class OneLineHint : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::SplineCurve> splineComp;
  float speed = 0;     // growth per second of the distance the moving end may cover in one frame
  float waitTime = 0;  // seconds the finished route stays before the restart
  float jumpFactor = 0.8f;
  bool isMoving = false;
  bool useSpline = false;  // use the spline even when the figure does not
  std::vector<engine::Ref<engine::Transform>> points;

  std::vector<engine::Vector2> positions;  // the route, collected on every enable
  int currentIndex = 0;                    // the moving line position, and its target in positions
  float current = 0;                       // how far the moving end may go this frame

  OneLineHint();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void DrawToNextPosition();
  void ResetLine();
};

}  // namespace game
