#pragma once
#include "engine/Component.hpp"

namespace game {

// Sits on the main camera's object: shakes it once per failed attempt.
class CameraShaker : public engine::Component {
 public:
  void Jelly_shake();
};

}  // namespace game
