#include "board/SplineDrawer.hpp"

#include "engine/Input.hpp"
#include "engine/Transform.hpp"

namespace game {
using engine::ShapeOutline;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kMinStep = 0.5f;
}

void SplineDrawer::Start() { mainCam = engine::Ref<engine::Camera>(engine::Camera::main()); }

void SplineDrawer::Update() {
  if (!allowDrawing) return;
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  currentPos = cam->ScreenToWorldPoint(engine::Input::pointerPosition());
  currentPos.z = 0;
  distance = Vector2::Distance(lastPos.xy(), currentPos.xy());
  if (engine::Input::GetPointerDown()) {
    firstTime = true;
    return;
  }
  ShapeOutline* shape = shapeController.get();
  if (!shape) return;
  if (firstTime)
    MoveOrigin(*shape);
  else if (distance > kMinStep)
    AddPoint(*shape);
  CorrectSecondPoint(shape->spline());
}

void SplineDrawer::MoveOrigin(ShapeOutline& shape) {
  shape.transform()->SetPosition(currentPos);
  engine::ShapeSpline& spline = shape.spline();
  // A shape authored without points gets its origin, instead of a write past the end.
  if (spline.GetPointCount() == 0)
    spline.InsertPointAt(0, Vector3{});
  else
    spline.SetPosition(0, Vector3{});
  shape.Rebuild();
  firstTime = false;
  lastPos = currentPos;
}

void SplineDrawer::AddPoint(ShapeOutline& shape) {
  engine::ShapeSpline& spline = shape.spline();
  int index = spline.GetPointCount();
  spline.InsertPointAt(index, currentPos - shape.transform()->position());
  spline.SetTangentMode(index, engine::ShapeTangentMode::Linear);
  shape.Rebuild();
  lastPos = currentPos;
}

// The shape's authored second point gives way to the first drawn one, once; the rebuild
// waits for the next change.
void SplineDrawer::CorrectSecondPoint(engine::ShapeSpline& spline) {
  if (secondPointCorrection || spline.GetPointCount() <= 2) return;
  secondPointCorrection = true;
  Vector3 drawn = spline.GetPosition(2);
  spline.RemovePointAt(2);
  spline.SetPosition(1, {drawn.x, drawn.y, 0});
}

}  // namespace game
