/*
 * Keeps cameras and drawables in two lists sorted by object serial. Add sorts each component into
 * its list once by type; the queries then walk the lists in order and test visibility afresh, so
 * disabling or deactivating something needs no change here.
 */
#include "engine/SceneRegistry.hpp"

#include <algorithm>

#include "engine/GameObject.hpp"
#include "engine/Rendering.hpp"
#include "engine/ShapeOutline.hpp"

namespace engine {

// The list must already be sorted. With serials 1, 3, 3 a new 3 goes last and a 2 goes between 1
// and 3.
void SceneRegistry::Insert(std::vector<Entry>& list, Entry e) {
  // After every entry of the same or an older object: components of one object keep their order.
  auto at = std::upper_bound(list.begin(), list.end(), e.objectSerial,
                             [](uint64_t serial, const Entry& x) { return serial < x.objectSerial; });
  list.insert(at, std::move(e));
}

void SceneRegistry::Add(Component* c, uint64_t objectSerial) {
  if (dynamic_cast<Camera*>(c)) {
    // The kind is a filler for cameras, since only Drawables reads it.
    Insert(cameras_, {Ref<Component>(c), objectSerial, Kind::Sprite});
    return;
  }
  Kind kind;
  if (dynamic_cast<SpriteRenderer*>(c))
    kind = Kind::Sprite;
  else if (dynamic_cast<LineRenderer*>(c))
    kind = Kind::Line;
  else if (dynamic_cast<ParticleSystem*>(c))
    kind = Kind::Particles;
  else if (dynamic_cast<ShapeOutline*>(c))
    kind = Kind::Shape;
  else
    return;
  Insert(drawables_, {Ref<Component>(c), objectSerial, kind});
}

Component* SceneRegistry::Visible(const Entry& e) {
  Component* c = e.ref.get();
  if (!c || !c->enabled()) return nullptr;
  GameObject* go = c->gameObject();
  if (!go || go->destroyPending || !go->activeInHierarchy()) return nullptr;
  return c;
}

Camera* SceneRegistry::MainCamera() const {
  for (const Entry& e : cameras_)
    if (auto* cam = static_cast<Camera*>(Visible(e)); cam && cam->isMain) return cam;
  return nullptr;
}

std::vector<SceneRegistry::Drawable> SceneRegistry::Drawables() const {
  std::vector<Drawable> out;
  out.reserve(drawables_.size());
  for (const Entry& e : drawables_)
    if (Component* c = Visible(e)) out.push_back({c, e.kind});
  return out;
}

// Visible already skips dead entries, so this only shrinks the lists and the counts. Erasing keeps
// the order that Insert relies on.
void SceneRegistry::Prune() {
  auto dead = [](const Entry& e) { return !e.ref; };
  std::erase_if(cameras_, dead);
  std::erase_if(drawables_, dead);
}

}  // namespace engine
