#include "board/SmallestIndexAndValue.hpp"

#include "engine/Math.hpp"

std::pair<int, float> SmallestIndexAndValue(const std::vector<float>& floats) {
  int index = -1;
  float value = engine::Mathf::MaxValue;
  for (size_t i = 0; i < floats.size(); ++i) {
    if (value > floats[i]) {
      value = floats[i];
      index = int(i);
    }
  }
  return {index, value};
}
