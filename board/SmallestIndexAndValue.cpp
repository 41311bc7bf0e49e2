/*
 * Finds the minimum in one pass, starting from the largest finite float, so positive infinity is
 * never taken.
 */
#include "board/SmallestIndexAndValue.hpp"

#include "engine/Math.hpp"

namespace game {

std::pair<int, float> SmallestIndexAndValue(const std::vector<float>& floats) {
  int index = -1;
  float value = engine::math::MaxValue;
  for (size_t i = 0; i < floats.size(); ++i) {
    if (value > floats[i]) {
      value = floats[i];
      index = int(i);
    }
  }
  return {index, value};
}

}  // namespace game
