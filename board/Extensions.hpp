#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/Rendering.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Array, random-choice and vector helpers shared by the game's code. Arrays are vectors; operations
// that "return a new array" leave their argument alone, the in-place ones change it and return it.
class Extensions {
 public:
  Extensions() = delete;

  // A copy one longer with `element` at `AddAt` (0 .. size; size appends). Logs each filled slot.
  template <class T>
  static std::vector<T> AddArrayElementAt(const std::vector<T>& Array, int AddAt, const T& element) {
    if (AddAt < 0 || AddAt > int(Array.size())) {
      engine::Debug::Log("Remove index is not within new array size");
      return Array;
    }
    std::vector<T> out;
    out.reserve(Array.size() + 1);
    int s = 0, k = 0;
    for (int slot = 0; slot <= int(Array.size()); ++slot) {
      if (slot == AddAt) {
        out.push_back(element);
        ++s;
        engine::Debug::Log("j inside >> " + std::to_string(s));
      } else {
        out.push_back(Array[size_t(k)]);
        ++s;
        ++k;
        engine::Debug::Log("i >> " + std::to_string(k));
        engine::Debug::Log("j >> " + std::to_string(s));
      }
    }
    return out;
  }

  // A copy one shorter, without the element at `RemoveAt`.
  template <class T>
  static std::vector<T> RemoveArrayElementAt(const std::vector<T>& Array, int RemoveAt) {
    if (Array.empty()) {
      engine::Debug::Log("Array is null or no elements found");
      return Array;
    }
    if (RemoveAt < 0 || RemoveAt >= int(Array.size())) {
      engine::Debug::Log("Remove index is greater then array given");
      return Array;
    }
    std::vector<T> out;
    out.reserve(Array.size() - 1);
    for (size_t i = 0; i < Array.size(); ++i)
      if (int(i) != RemoveAt) out.push_back(Array[i]);
    return out;
  }

  template <class T>
  static T RandomElement(const std::vector<T>& Array) {
    return Array.at(size_t(engine::Random::Range(0, int(Array.size()))));
  }

  // `count` elements from distinct positions, in random order; none when count exceeds the size.
  template <class T>
  static std::optional<std::vector<T>> RandomElementsArray(const std::vector<T>& Array, int count) {
    if (count > int(Array.size())) return std::nullopt;
    std::vector<T> work = Array, out;
    for (int i = 0; i < count; ++i) {
      int index = engine::Random::Range(0, int(work.size()));
      out.push_back(work[size_t(index)]);
      work = RemoveArrayElementAt(work, index);
    }
    return out;
  }

  template <class T>
  static void Reshuffle(std::vector<T>& data) {
    for (int i = 0; i < int(data.size()); ++i)
      std::swap(data[size_t(i)], data[size_t(engine::Random::Range(i, int(data.size())))]);
  }

  // Seeded from the clock, not from the shared generator. Element i - 1 swaps with one drawn from
  // 0 .. i - 3, for i from the size down to 2.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return list;
    std::mt19937 generator(ClockSeed());
    for (int i = int(list.size()); i >= 2; --i) {
      int a = engine::UniformInt(generator, 0, i - 2);
      std::swap(list[size_t(i - 1)], list[size_t(a)]);
    }
    return list;
  }

  template <class T>
  static std::vector<T>& SetAllValues(std::vector<T>& array, const T& value) {
    for (auto& v : array) v = value;
    return array;
  }

  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* array) {
    return !array || array->empty();
  }

  // Element i becomes the old element list[i].
  template <class T>
  static std::vector<T>& ReorderArray(std::vector<T>& array, const std::vector<int32_t>& list) {
    const std::vector<T> c = array;
    for (size_t i = 0; i < array.size(); ++i) array[i] = c.at(size_t(list.at(i)));
    return array;
  }

  static bool PercentChance(int percent);
  static float GetWithDecimalPlaces(float number, int digits);

  // Index and value of the smallest entry below the start value; the first of equal minima.
  static std::pair<int, float> SmallestIndexAndValueList(const std::vector<float>& floats);
  static std::pair<int, int32_t> SmallestIndexAndValueList(const std::vector<int32_t>& ints);
  static std::pair<int, float> SmallestIndexAndValueArray(const std::vector<float>& floats);
  static std::pair<int, int32_t> SmallestIndexAndValueArray(const std::vector<int32_t>& ints);

  static engine::Vector3 RotateVectorToAngle(engine::Vector3 value, float angle);
  static engine::Vector3 Clamp(engine::Vector3 value, engine::Vector3 min, engine::Vector3 max);
  static float Vector3SquaredDistance(engine::Vector3 a, engine::Vector3 b);
  static engine::Vector2 Midpoint(const std::vector<engine::Vector2>& vectors);
  static engine::Vector3 Midpoint(const std::vector<engine::Vector3>& vectors);
  static engine::Vector2 MidpointDirect(const std::vector<engine::Vector2>& vectors);
  static engine::Vector3 MidpointDirect(const std::vector<engine::Vector3>& vectors);

  static void SetSpriteFor(engine::GameObject* obj, const std::vector<engine::Sprite>& sprites, int index);
  static void SetSpriteFor(engine::GameObject* obj, const engine::Sprite& sprite);
  // Each child ends active exactly when (its index equals the last exception) differs from
  // `stateOfChildren`; an empty list changes nothing.
  static void ChildrenState(engine::Transform* transform, bool stateOfChildren, const std::vector<int32_t>& exceptions);

 private:
  static uint32_t ClockSeed();
};

}  // namespace game
