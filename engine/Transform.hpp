/*
 * Declares a node of the scene tree that stores local values, its owner, its parent and an ordered
 * child list. World values have no field of their own, so a write to a local field shows in the
 * next world query of the node and its descendants.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"

namespace engine {

class GameObject;

// Position, rotation (Euler degrees; z turns in the 2D plane) and scale, relative to the parent.
class Transform : public Object {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  void RetireHandle() { Retire(); }

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = false);
  int childCount() const { return int(children_.size()); }
  // An index out of range throws std::out_of_range, a negative one too, as it turns into a huge
  // size_t.
  Transform* GetChild(int i) const { return children_.at(size_t(i)); }
  // This is the live list: reparenting or reordering a child while iterating over it invalidates
  // the iterators.
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  Transform* Find(const std::string& childName) const;  // direct children only

  Vector3 localPosition{};
  Vector3 localEulerAngles{};
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 world);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class GameObject;
  friend class App;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
