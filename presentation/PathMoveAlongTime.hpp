#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace game {

// A straight move of the local position from startPosition to endPosition in timeToComplete seconds.
class PathMoveAlongTime : public engine::Component {
 public:
  engine::Vector3 endPosition;
  float timeToComplete = 0;
  bool isCompleted = false;
  float time = 0;  // seconds elapsed
  engine::Vector3 startPosition;

  void Start() override;
  void Update() override;

  void SetStartPosition(engine::Vector3 startPos);
  void ResetAndRestart();
};

}  // namespace game
