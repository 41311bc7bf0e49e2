#pragma once

namespace engine {

// Runs every live tween once per frame.
class TweenManager {
 public:
  void Update(float scaledDeltaTime, float unscaledDeltaTime);
  void KillAll();
};

}  // namespace engine
