#include "flow/R_Manager.hpp"

#include "engine/GameObject.hpp"

void R_Manager::Start() { StartCoroutine(ReviewRoutine()); }

engine::Routine R_Manager::ReviewRoutine() {
  _reviewManager = std::make_unique<sdk::ReviewManager>();
  auto request = _reviewManager->RequestReviewFlow();
  co_await engine::WaitUntil{[request] { return request->IsDone(); }};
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
  co_await engine::WaitUntil{[launch] { return launch->IsDone(); }};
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

void R_Manager::End() {
  finished_ = true;
  gameObject()->SetActive(false);
}
