#pragma once
#include "engine/Colliders.hpp"
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// One corner of a figure. Corners are found by distance to their position, never through the collider.
class OneLineCorner : public engine::Component {
 public:
  bool overrideCollider = false;  // keeps the authored radius when the figure sets one
  engine::Ref<engine::CircleCollider2D> circleCollider;

  void Awake() override;

  void SetRadius(float radius);
  engine::CircleCollider2D* GetCircleCollider() const { return circleCollider.get(); }
};

}  // namespace game
