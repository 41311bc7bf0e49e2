#include "flow/R_Manager.hpp"

#include "engine/GameObject.hpp"

namespace game {

void R_Manager::Start() { StartRoutine(ReviewRoutine()); }

engine::Routine R_Manager::ReviewRoutine() {
  _reviewManager = std::make_unique<sdk::ReviewManager>();
  auto request = _reviewManager->RequestReviewFlow();
  // Named awaiters: g++ 12 destroys a temporary awaiter of a co_await twice when its operand is a
  // braced aggregate holding captures.
  engine::WaitUntil requestDone{[request] { return request->IsDone(); }};
  co_await requestDone;
  if (request->Error() != sdk::ReviewErrorCode::NoError || !request->GetResult()) {
    // Not retried: "RateGame" is already 1 and the game goes on.
    failed_ = true;
    End();
    co_return;
  }
  _playReviewInfo = *request->GetResult();
  auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  // Closed while the request was still under way: the flow ends as soon as it is up.
  if (closeRequested_) sdk::ReviewDialog::Close();
  engine::WaitUntil launchDone{[launch] { return launch->IsDone(); }};
  co_await launchDone;
  _playReviewInfo.reset();
  End();
}

void R_Manager::Close() {
  closeRequested_ = true;
  if (finished_)
    gameObject()->SetActive(false);
  else
    sdk::ReviewDialog::Close();
}

void R_Manager::End() { finished_ = true; }

// Hidden from the frame loop rather than from inside the routine, which deactivation would end.
void R_Manager::Update() {
  if (finished_) gameObject()->SetActive(false);
}

}  // namespace game
