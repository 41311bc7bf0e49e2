/*
 * Caches the corner's circle collider in Awake; without it, or with overrideCollider set,
 * SetRadius changes nothing.
 */
#include "board/OneLineCorner.hpp"

#include "engine/GameObject.hpp"

namespace game {

void OneLineCorner::Awake() { circleCollider = gameObject()->GetComponent<engine::CircleCollider2D>(); }

void OneLineCorner::SetRadius(float radius) {
  if (overrideCollider) return;
  if (auto* c = circleCollider.get()) c->radius = radius;
}

}  // namespace game
