#pragma once
#include "engine/Component.hpp"
#include "engine/Rendering.hpp"

namespace engine {
class App;
}

namespace game {

// A copy of a drawn line left behind when it is cleared: it fades from its colours to nothing over
// `duration` seconds of game time, then removes its object. It changes nothing of the figure.
class LineFadeOut : public engine::Component {
 public:
  float duration = 0.3f;

  // A fading copy of `line` (its points, widths, colours) in its place.
  static LineFadeOut* Leave(engine::App& app, const engine::LineRenderer& line, float duration);

  void Update() override;

 private:
  engine::Gradient start_;
  float elapsed_ = 0;
};

}  // namespace game
