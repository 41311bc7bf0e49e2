/*
 * Overwrites only the vertical sizeDelta, and does nothing without a target.
 */
#include "presentation/FitHeightOnEnable.hpp"

namespace game {

void FitHeightOnEnable::OnEnable() {
  if (engine::RectTransform* t = target.get()) t->sizeDelta.y = height;
}

}  // namespace game
