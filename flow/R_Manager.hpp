#pragma once
#include <memory>
#include <optional>

#include "engine/Component.hpp"
#include "engine/Routine.hpp"
#include "sdk/review/ReviewManager.hpp"

namespace game {

// The one-time store review prompt. Placed inactive in the play scene; switching its object on runs
// the review flow once. On the desktop its object is the review dialog: it hides itself when the flow
// ends (closed by the player, or a request that failed).
class R_Manager : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // The dialog's close control.
  void Close();

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  bool hasReviewInfo() const { return _playReviewInfo.has_value(); }

 private:
  engine::Routine ReviewRoutine();
  void End();

  std::unique_ptr<sdk::ReviewManager> _reviewManager;
  std::optional<sdk::ReviewInfo> _playReviewInfo;
  bool closeRequested_ = false;
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace game
