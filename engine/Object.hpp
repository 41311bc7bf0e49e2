#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Index plus generation: a stale id is recognised instead of followed.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
 public:
  static ObjectId Register();
  static void Unregister(ObjectId id);
  static bool IsAlive(ObjectId id);
  static size_t LiveCount();
};

// Base of everything a handle can point at: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId instanceId() const { return id_; }
  bool alive() const { return ObjectRegistry::IsAlive(id_); }
  std::string name;

 protected:
  friend class App;
  void Retire();  // the handle goes absent now; memory goes later

 private:
  ObjectId id_;
  bool retired_ = false;
};

// A handle that reads as absent once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->instanceId() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), id_(o.get() ? o.id() : ObjectId{}) {}

  T* get() const { return ptr_ && ObjectRegistry::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  // Same target, whether or not it is still alive.
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
};

template <class T>
Ref<T> MakeRef(T* p) {
  return Ref<T>(p);
}

}  // namespace engine
