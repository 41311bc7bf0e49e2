/*
 * Computes world values by walking the parent chain on each call, and edits the tree of parents
 * and children. Points go through ApplyLocal from the child up to the root and through
 * InverseLocal from the root back down. World angles are plain sums and world scales plain
 * products along the chain. Reparenting updates both the old and the new parent's child list.
 */
#include "engine/Transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"

namespace engine {

// Scales, then turns about z, then moves. With scale 2, z = 90 and position (5, 0), the point (1,
// 0) becomes (2, 0), then (0, 2), then (5, 2).
static Vector3 ApplyLocal(const Transform& t, Vector3 p) {
  // Most parents neither turn nor scale: skip the trigonometry.
  if (t.localEulerAngles.z == 0 && t.localScale == Vector3{1, 1, 1}) return p + t.localPosition;
  float rad = t.localEulerAngles.z * math::Deg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  Vector3 q{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
  return Vector3{q.x * c - q.y * s, q.x * s + q.y * c, q.z} + t.localPosition;
}

// Undoes ApplyLocal in reverse order: move back, turn back, divide by the scale. An axis with zero
// scale has no inverse and yields 0 instead of a division by zero.
static Vector3 InverseLocal(const Transform& t, Vector3 p) {
  Vector3 q = p - t.localPosition;
  float rad = -t.localEulerAngles.z * math::Deg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  Vector3 r{q.x * c - q.y * s, q.x * s + q.y * c, q.z};
  auto div = [](float v, float d) { return d != 0 ? v / d : 0.0f; };
  return {div(r.x, t.localScale.x), div(r.y, t.localScale.y), div(r.z, t.localScale.z)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = ApplyLocal(*this, local);
  for (Transform* a = parent_; a; a = a->parent_) p = ApplyLocal(*a, p);
  return p;
}

// The root's transform was applied last on the way up, so it must be undone first; hence the chain
// is collected and walked backwards.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  std::vector<const Transform*> chain;
  for (const Transform* a = this; a; a = a->parent_) chain.push_back(a);
  Vector3 p = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = InverseLocal(**it, p);
  return p;
}

Vector3 Transform::position() const {
  Vector3 p = localPosition;
  for (Transform* a = parent_; a; a = a->parent_) p = ApplyLocal(*a, p);
  return p;
}

void Transform::SetPosition(Vector3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEulerAngles;
  for (Transform* a = parent_; a; a = a->parent_) e += a->localEulerAngles;
  return e;
}

void Transform::SetEulerAngles(Vector3 world) {
  Vector3 p = parent_ ? parent_->eulerAngles() : Vector3{};
  localEulerAngles = world - p;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (Transform* a = parent_; a; a = a->parent_)
    s = {s.x * a->localScale.x, s.y * a->localScale.y, s.z * a->localScale.z};
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* a = parent; a; a = a->parent_)
    if (a == this) return;  // never a cycle
  // World position and activity are read before parent_ changes, since both depend on the old
  // chain.
  Vector3 world = position();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  owner_->ActivityChanged();
  if (parent_) parent_->children_.push_back(this);
  // Keeps the position only; local angles and scale stay as they are, so the world angles and
  // scale may change.
  if (worldPositionStays) SetPosition(world);
  owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index counts the other siblings. SetAsLastSibling passes 3
  // for three children, which becomes 2, the end.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? int(parent_->children_.size()) : 0); }

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->owner_->name == childName) return c;
  return nullptr;
}

}  // namespace engine
