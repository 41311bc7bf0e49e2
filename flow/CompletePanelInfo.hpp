#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

class OneLineManager;

// The complete panel's lines about progress, written each time the panel shows: the number of the
// level just completed, and how far the next hard level is.
class CompletePanelInfo : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> hardText;

  void OnEnable() override;

  // "Hard level next!", "2 levels to the next hard level", or empty when no hard level lies ahead
  // in the catalogue (past its end, or after its last hard level).
  static std::string HardLevelDistance(const OneLineManager& manager, int position);
};

}  // namespace game
