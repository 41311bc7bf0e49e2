/*
 * Plays the hint as a line whose last vertex moves towards the next route position. OnEnable
 * gathers the route, Update advances the vertex, and reaching the final position schedules
 * ResetLine, which starts over. OnDisable cancels that pending restart, so a hidden hint does not
 * begin moving again.
 */
#include "board/OneLineHint.hpp"

#include "board/OneLineLevel.hpp"
#include "engine/GameObject.hpp"
#include "engine/Spline.hpp"
#include "engine/Time.hpp"
#include "flow/OneLineManager.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Close enough to count as arrived, in world units; inner vertices are then snapped exactly onto
// their target.
constexpr float kReachDistance = 0.2f;

bool FigureUsesSpline() {
  OneLineManager* m = OneLineManager::inst.get();
  OneLineLevel* level = m ? m->level.get() : nullptr;
  return level && level->useSpline;
}

void SetLineVisible(const engine::Ref<engine::LineRenderer>& line, bool visible) {
  if (engine::LineRenderer* l = line.get()) l->SetEnabled(visible);
}

}  // namespace

OneLineHint::OneLineHint() {
  RegisterMethod("ResetLine", [this] { ResetLine(); });
}

void OneLineHint::OnEnable() {
  positions.clear();
  if (FigureUsesSpline() || useSpline) {
    if (engine::SplineCurve* spline = splineComp.get())
      for (int i = 0; i < spline->pointCount(); ++i) positions.push_back(spline->GetPointPosition(i).xy());
  } else {
    if (engine::SplineCurve* spline = splineComp.get()) spline->gameObject()->SetActive(false);
    for (const auto& p : points)
      if (p) positions.push_back(p->position().xy());
  }
  if (positions.empty() || !line) return;  // nothing to play
  currentIndex = 1;
  line->SetPositionCount(2);
  line->SetPosition(0, Vector3(positions[0]));
  line->SetPosition(1, Vector3(positions[0]));
  // `current` keeps its value from the last time the hint was hidden.
  isMoving = true;
  SetLineVisible(line, true);
}

void OneLineHint::Update() {
  if (isMoving) DrawToNextPosition();
}

void OneLineHint::OnDisable() {
  CancelInvoke();
  isMoving = false;
  SetLineVisible(line, false);
}

void OneLineHint::DrawToNextPosition() {
  engine::LineRenderer* l = line.get();
  if (!l || positions.empty()) return;
  current = current + speed * engine::Time::deltaTime();
  // OnEnable starts at index 1 even for a route of one position; the clamp brings it to 0, and the
  // hint finishes at once instead of reading past the end.
  currentIndex = engine::math::Clamp(currentIndex, 0, int(positions.size()) - 1);
  const Vector3 target(positions[size_t(currentIndex)]);
  // `current` is this frame's step, not the total, so the end accelerates: at speed 2 and 0.02 s
  // frames the steps are 0.04, 0.08, 0.12, or 0.24 after three frames.
  l->SetPosition(currentIndex, Vector3::MoveTowards(l->GetPosition(currentIndex), target, current));

  const float gap = Vector2::Distance(l->GetPosition(currentIndex).xy(), positions[size_t(currentIndex)]);
  if (!(gap < kReachDistance)) return;
  if (currentIndex == int(positions.size()) - 1) {
    isMoving = false;
    currentIndex += 1;
    Invoke("ResetLine", waitTime);
    current = 0;
    return;
  }
  l->SetPosition(currentIndex, target);
  currentIndex += 1;
  l->SetPositionCount(l->positionCount() + 1);
  const Vector2 from = positions[size_t(currentIndex - 1)];
  const Vector2 u = (positions[size_t(currentIndex)] - from).normalized();
  // The new vertex starts jumpFactor units along the next leg: with 0.8, a leg of length 3 has 2.2
  // left to cover.
  l->SetPosition(currentIndex, Vector3(from + u * jumpFactor));
  current = 0;
}

void OneLineHint::ResetLine() {
  if (positions.empty() || !line) return;
  currentIndex = 1;
  line->SetPositionCount(2);
  line->SetPosition(0, Vector3(positions[0]));
  line->SetPosition(1, Vector3(positions[0]));
  isMoving = true;
}

}  // namespace game
