#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.hpp"

namespace engine {

class Component;
class Camera;

// What the frame needs every time, filed once when a component is added instead of searched for
// by type each frame: the cameras and the world's drawables, in object creation order and, within
// an object, component order (the order a walk over the objects would meet them).
class SceneRegistry {
 public:
  enum class Kind { Sprite, Line, Particles, Shape };
  struct Drawable {
    Component* component;
    Kind kind;
  };

  // Files the component when it is a camera or a world drawable; `objectSerial` orders its object.
  void Add(Component* c, uint64_t objectSerial);
  // The first enabled camera marked main on an active object that is not being destroyed.
  Camera* MainCamera() const;
  // Enabled drawables on active objects that are not being destroyed, in the order above.
  std::vector<Drawable> Drawables() const;
  // Forgets destroyed components.
  void Prune();
  size_t cameraCount() const { return cameras_.size(); }
  size_t drawableCount() const { return drawables_.size(); }

 private:
  struct Entry {
    Ref<Component> ref;
    uint64_t objectSerial;
    Kind kind;
  };
  static void Insert(std::vector<Entry>& list, Entry e);
  static Component* Visible(const Entry& e);
  std::vector<Entry> cameras_;
  std::vector<Entry> drawables_;
};

}  // namespace engine
