#pragma once
#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

class OneLineLevel;

// Colour-blind-safe feedback, when the stored switch "ColorBlindFeedback" is on: the figure
// completes in blue and fails in orange instead of its own green and red, the failure marks are
// orange, and a tick or a cross shows the outcome as a shape as well. Off, everything keeps the
// level's own colours and no extra mark shows.
class AccessibleFeedback : public engine::Component {
 public:
  static engine::Ref<AccessibleFeedback> inst;

  engine::Ref<engine::GameObject> completeMark;  // a tick, shown while the figure is complete
  engine::Ref<engine::GameObject> failMark;      // a cross, shown while a failed attempt waits to restart
  engine::Ref<engine::Image> cross;              // the overlap cross, recoloured with the mode

  static constexpr engine::Color kSafeComplete{0.106f, 0.471f, 0.957f, 1};  // #1B78F4 blue
  static constexpr engine::Color kSafeFail{1.0f, 0.561f, 0.0f, 1};          // #FF8F00 orange

  void Awake() override;
  void Update() override;
  // Reads the stored switch again (after the settings panel changed it).
  void Refresh();
  bool on() const { return on_; }

 private:
  void ApplyColours(OneLineLevel& figure);
  engine::Ref<OneLineLevel> figure_;
  engine::Gradient ownComplete_, ownFail_;
  bool on_ = false;
  bool applied_ = false;
  bool appliedOn_ = false;
  float failMarkLeft_ = 0;
};

}  // namespace game
