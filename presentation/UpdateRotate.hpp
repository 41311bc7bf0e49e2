#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace game {

// Turns its object by rotationSpeed every frame: the speed follows the frame rate by design.
class UpdateRotate : public engine::Component {
 public:
  bool isRotating = false;
  engine::Vector3 rotationSpeed;  // Euler degrees per frame, about the object's own axes

  void Update() override;
  void StartRotating() { isRotating = true; }
  void StopRotating() { isRotating = false; }
};

}  // namespace game
