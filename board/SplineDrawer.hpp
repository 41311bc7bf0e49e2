#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/ShapeOutline.hpp"

namespace game {

// Draws a freehand curve with the pointer: the shape's outline spline grows by one point each
// time the pointer has moved more than half a unit from the last placed one. A press moves the
// curve's origin to the pointer in the next frame; points keep coming, held or not.
class SplineDrawer : public engine::Component {
 public:
  bool allowDrawing = true;
  engine::Ref<engine::ShapeOutline> shapeController;
  engine::Vector3 lastPos;     // world position of the last placed point
  engine::Vector3 currentPos;  // the pointer's world position in this frame, z 0
  float distance = 0;          // 2D, from lastPos to currentPos
  bool firstTime = true;
  bool secondPointCorrection = false;
  engine::Ref<engine::Camera> mainCam;

  void Start() override;
  void Update() override;

 private:
  void MoveOrigin(engine::ShapeOutline& shape);
  void AddPoint(engine::ShapeOutline& shape);
  void CorrectSecondPoint(engine::ShapeSpline& spline);
};

}  // namespace game
