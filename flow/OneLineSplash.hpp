#pragma once
#include "engine/Component.hpp"

namespace game {

// The splash scene's timer into the play scene.
class OneLineSplash : public engine::Component {
 public:
  float loadTime = 6;  // seconds

  void Start() override;
  void Update() override;
  void LoadGame();

  float elapsed() const { return time; }

 private:
  float time = 0;
};

}  // namespace game
