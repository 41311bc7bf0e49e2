#include "presentation/FailureReason.hpp"

#include <algorithm>

#include "engine/App.hpp"
#include "engine/Time.hpp"
#include "flow/BoardLayout.hpp"
#include "flow/OneLineManager.hpp"

namespace game {

const char* FailureReason::Words(OneLineLevel::Failure why) {
  switch (why) {
    case OneLineLevel::Failure::Lifted:
      return "Lifted";
    case OneLineLevel::Failure::AlreadyDrawn:
      return "Already drawn";
    case OneLineLevel::Failure::DeadEnd:
      return "Dead end";
    case OneLineLevel::Failure::None:
      break;
  }
  return "";
}

engine::Ref<FailureReason> FailureReason::inst;

void FailureReason::Awake() { inst = this; }

void FailureReason::Show(OneLineLevel& figure) {
  figure_ = &figure;
  shown_ = true;
  // A lift restarts at once; its words stay while the broken line fades. An overlap's stay to its restart.
  left_ = figure.lastFailure == OneLineLevel::Failure::Lifted ? kLiftShown : 0;
  if (engine::Text* t = text.get()) t->text = Words(figure.lastFailure);
  Place(figure);
  if (engine::GameObject* go = label.get()) go->SetActive(true);
}

void FailureReason::Update() {
  const OneLineLevel* figure = figure_.get();
  const bool on = shown_ && figure && !figure->allCompleted && (figure->failurePending || left_ > 0);
  left_ = std::max(0.0f, left_ - engine::Time::deltaTime());
  if (!on) shown_ = false;
  if (engine::GameObject* go = label.get(); go && go->activeSelf() != on) go->SetActive(on);
}

void FailureReason::Place(const OneLineLevel& figure) {
  engine::GameObject* go = label.get();
  engine::Camera* cam = app()->mainCamera();
  if (!go || !cam) return;
  auto* rt = go->GetComponent<engine::RectTransform>();
  const float k = canvas ? canvas->scaleFactor() : 1;
  if (!rt || k <= 0) return;
  const engine::Vector2 size = rt->sizeDelta * k;
  const engine::Vector2 at = cam->WorldToScreenPoint(engine::Vector3(figure.failedAt)).xy();
  // Just above where the stroke broke, off every corner, inside the board.
  const engine::Vector2 preferred = at + engine::Vector2{0, size.y};
  const engine::Rect board =
      layout ? layout->board() : engine::Rect{0, 0, app()->screenSize().x, app()->screenSize().y};
  // The broken line stays in sight: the words cover neither a corner nor a line.
  // A little wider than they are: the failure shakes the camera under the words.
  std::vector<engine::Vector3> keepClear = BoardLayout::CornerCircles(figure, *cam);
  for (const engine::Vector3& c : BoardLayout::LineCircles(figure, *cam)) keepClear.push_back(c);
  for (engine::Vector3& c : keepClear) c.z += kShakeRoom * cam->PixelsPerUnit();
  const engine::Vector2 spot = BoardLayout::FreeSpot(board, size, keepClear, preferred, preferred);
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->SetAnchoredPosition(spot / k);
}

}  // namespace game
