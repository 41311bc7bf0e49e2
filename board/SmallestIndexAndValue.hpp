#pragma once
#include <utility>
#include <vector>

namespace game {

// Index and value of the smallest entry. The comparison is strict, so the first of equal minima wins
// and a NaN entry is never taken; an empty list gives (-1, largest finite float). List order is the
// tie-break of every nearest-corner, nearest-edge and nearest-point choice of the board.
std::pair<int, float> SmallestIndexAndValue(const std::vector<float>& floats);

}  // namespace game
