#pragma once
#include "engine/Math.hpp"

namespace oneline {

// An orthographic view of the world in output pixels: `centre` (world) lands on `screenCentre`
// (output pixels, y down) at `pixelsPerUnit`.
struct WorldView {
  engine::Vector2 centre;
  engine::Vector2 screenCentre;
  float pixelsPerUnit = 1;

  engine::Vector2 ToPixels(engine::Vector2 world) const {
    return {screenCentre.x + (world.x - centre.x) * pixelsPerUnit,
            screenCentre.y - (world.y - centre.y) * pixelsPerUnit};
  }
};

}  // namespace oneline
