#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// Gives `target` the height `height` whenever this object is shown: a panel that holds one of
// several pages of different length fits the page on show.
class FitHeightOnEnable : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> target;
  float height = 0;

  void OnEnable() override;
};

}  // namespace game
