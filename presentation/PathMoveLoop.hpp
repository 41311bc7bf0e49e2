#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Transform.hpp"

namespace game {

// Endless travel along a closed chain of world points: after the last point, back to the first.
class PathMoveLoop : public engine::Component {
 public:
  enum class MovementType { MoveTowards = 0, Slerp = 1 };

  bool usePointsDirectly = false;
  std::vector<engine::Ref<engine::Transform>> locationTransforms;
  engine::Ref<engine::Transform> objectToMove;
  std::vector<engine::Vector3> points;  // world positions
  bool startMove = false;
  float speed = 0;  // units per second with MoveTowards, legs per second with Slerp
  MovementType movement = MovementType::MoveTowards;
  float current = 0;
  int currentIndex = 0;
  int nextIndex = 0;

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
