/*
 * Answers nearest-point queries in world space for polylines and circles. Both shapes take their
 * local geometry through the transform, return the query point itself when it lies within the
 * radius, and otherwise step from the core shape towards it by that radius.
 */
#include "engine/Colliders.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace engine {

Vector2 ClosestPointOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Both ends coincide, so dividing by the squared length would fail.
  if (len2 <= 0) return a;
  float t = Vector2::Dot(p - a, ab) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + ab * t;
}

// Any parent rules out the shortcut, since its own pose would move the points.
static bool IsIdentity(const Transform* t) {
  return t->localPosition == Vector3{} && t->localEulerAngles.z == 0 && t->localScale.x == 1 && t->localScale.y == 1 &&
         !t->parent();
}

std::vector<Vector2> EdgeCollider2D::WorldPoints() const {
  const Transform* t = transform();
  if (!t || IsIdentity(t)) return points_;
  std::vector<Vector2> out;
  out.reserve(points_.size());
  for (Vector2 p : points_) out.push_back(t->TransformPoint(Vector3(p)).xy());
  return out;
}

Vector2 EdgeCollider2D::ClosestPoint(Vector2 p) const {
  const Transform* t = transform();
  bool identity = !t || IsIdentity(t);
  auto world = [&](size_t i) { return identity ? points_[i] : t->TransformPoint(Vector3(points_[i])).xy(); };
  if (points_.empty()) return p;
  Vector2 best = world(0);
  float bestD = Vector2::Distance(best, p);
  for (size_t i = 1; i < points_.size(); ++i) {
    Vector2 q = ClosestPointOnSegment(world(i - 1), world(i), p);
    float d = Vector2::Distance(q, p);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  if (bestD <= edgeRadius) return p;
  // With best (0,0), p (3,4) and radius 1 this gives (0.6, 0.8).
  return best + (p - best).normalized() * edgeRadius;
}

Vector2 CircleCollider2D::ClosestPoint(Vector2 p) const {
  const Transform* t = transform();
  Vector2 c = t ? t->TransformPoint(Vector3(offset)).xy() : offset;
  // The larger axis wins, so the shape stays round: radius 0.5 under scale (2, 3) becomes 1.5.
  float scale = t ? std::max(std::abs(t->lossyScale().x), std::abs(t->lossyScale().y)) : 1.0f;
  float r = radius * scale;
  Vector2 d = p - c;
  if (d.magnitude() <= r) return p;
  return c + d.normalized() * r;
}

}  // namespace engine
