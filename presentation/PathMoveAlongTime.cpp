/*
 * Interpolates the local position by elapsed time and stops once the full time has passed.
 */
#include "presentation/PathMoveAlongTime.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace game {

// Overwrites startPosition, so a SetStartPosition call made before Start is lost.
void PathMoveAlongTime::Start() { startPosition = transform()->localPosition; }

void PathMoveAlongTime::Update() {
  if (isCompleted) return;
  time += engine::Time::deltaTime();
  // A zero time completes at once rather than dividing by zero.
  float t = timeToComplete > 0 ? time / timeToComplete : 1.0f;
  transform()->localPosition = startPosition + (endPosition - startPosition) * engine::math::Clamp01(t);
  if (t >= 1) isCompleted = true;
}

void PathMoveAlongTime::SetStartPosition(engine::Vector3 startPos) { startPosition = startPos; }

// Keeps startPosition, so the next Update puts the object back near the start of the same path.
void PathMoveAlongTime::ResetAndRestart() {
  time = 0;
  isCompleted = false;
}

}  // namespace game
