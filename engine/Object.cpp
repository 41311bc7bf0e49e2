/*
 * Hands out ids made of a slot index and a generation, and reuses slots without reviving old ids.
 * Object registers on construction and gives its id up through Retire, at the latest in its
 * destructor.
 */
#include "engine/Object.hpp"

namespace engine {
namespace {
struct Slots {
  std::vector<uint32_t> generation{0};  // slot 0 is never used, so a default id is never alive
  std::vector<uint8_t> live{0};
  std::vector<uint32_t> freeList;
  size_t liveCount = 0;
};
Slots& S() {
  static Slots s;
  return s;
}
}  // namespace

ObjectId ObjectRegistry::Register() {
  auto& s = S();
  uint32_t index;
  if (!s.freeList.empty()) {
    index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    index = uint32_t(s.generation.size());
    s.generation.push_back(0);
    s.live.push_back(0);
  }
  // Both registering and unregistering add one: slot 1 is first live at generation 1, freed at 2
  // and reused at 3, so an id holding 1 stays stale.
  s.generation[index] += 1;
  s.live[index] = 1;
  ++s.liveCount;
  return {index, s.generation[index]};
}

void ObjectRegistry::Unregister(ObjectId id) {
  auto& s = S();
  // A stale or repeated id stops here, so a slot cannot enter the free list twice.
  if (!IsAlive(id)) return;
  s.live[id.index] = 0;
  s.generation[id.index] += 1;
  s.freeList.push_back(id.index);
  --s.liveCount;
}

bool ObjectRegistry::IsAlive(ObjectId id) {
  auto& s = S();
  return id.index != 0 && id.index < s.generation.size() && s.live[id.index] && s.generation[id.index] == id.generation;
}

size_t ObjectRegistry::LiveCount() { return S().liveCount; }

Object::Object() : id_(ObjectRegistry::Register()) {}
Object::~Object() { Retire(); }

void Object::Retire() {
  if (retired_) return;
  retired_ = true;
  ObjectRegistry::Unregister(id_);
}

}  // namespace engine
