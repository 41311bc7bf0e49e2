#include "presentation/UpdateRotate.hpp"

#include <cmath>

#include "engine/Transform.hpp"

namespace game {

namespace {
// Kept in [0, 360) so that a decoration turning for hours keeps its precision.
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

void UpdateRotate::Update() {
  if (!isRotating) return;
  // The engine's rotations are planar, so turning about the object's own axes adds the angles.
  engine::Vector3& e = transform()->localEulerAngles;
  e = {Wrap(e.x + rotationSpeed.x), Wrap(e.y + rotationSpeed.y), Wrap(e.z + rotationSpeed.z)};
}

}  // namespace game
