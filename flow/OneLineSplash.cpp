#include "flow/OneLineSplash.hpp"

#include "engine/App.hpp"
#include "engine/Time.hpp"

namespace game {

void OneLineSplash::Start() { engine::Time::SetTargetFrameRate(1000); }

void OneLineSplash::Update() {
  time += engine::Time::deltaTime();
  if (loadTime <= time) {
    // Reset so the load is asked for only once while it is under way.
    time = 0;
    LoadGame();
  }
}

void OneLineSplash::LoadGame() { app()->LoadScene(1); }

}  // namespace game
