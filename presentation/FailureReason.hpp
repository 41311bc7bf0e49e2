#pragma once
#include "board/OneLineLevel.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

class BoardLayout;

// A failed attempt says why in a few words beside the broken line ("Lifted", "Already drawn",
// "Dead end"), for as long as the failure shows: until the restart of an overlap, and while the
// broken line of a lift fades. The words sit off every corner.
class FailureReason : public engine::Component {
 public:
  static constexpr float kLiftShown = 0.4f;  // seconds: the lift's restart and its line's fade
  static constexpr float kShakeRoom = 0.3f;  // world units kept clear beyond the figure
  static engine::Ref<FailureReason> inst;

  engine::Ref<engine::GameObject> label;  // a card with `text`, on the canvas
  engine::Ref<engine::Text> text;
  engine::Ref<BoardLayout> layout;
  engine::Ref<engine::Canvas> canvas;

  static const char* Words(OneLineLevel::Failure why);
  // Called by the figure in the frame it fails.
  void Show(OneLineLevel& figure);
  void Awake() override;
  void Update() override;

 private:
  void Place(const OneLineLevel& figure);
  engine::Ref<OneLineLevel> figure_;
  float left_ = 0;
  bool shown_ = false;
};

}  // namespace game
