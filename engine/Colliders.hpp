#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class Collider2D : public Component {
 public:
  // The point of the shape (edge radius included) nearest p; p itself when p lies inside.
  virtual Vector2 ClosestPoint(Vector2 p) const = 0;
};

// A polyline with a radius. Points are in the object's local space.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(const std::vector<Vector2>& pts) { points_ = pts; }
  int pointCount() const { return int(points_.size()); }
  float edgeRadius = 0;
  Vector2 ClosestPoint(Vector2 p) const override;
  std::vector<Vector2> WorldPoints() const;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Vector2 offset{};
  Vector2 ClosestPoint(Vector2 p) const override;
};

// The point of segment ab nearest p.
Vector2 ClosestPointOnSegment(Vector2 a, Vector2 b, Vector2 p);

}  // namespace engine
