#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// Owner of the game-analytics SDK's initialisation; one instance for the whole run.
class Analytics : public engine::Component {
 public:
  static engine::Ref<Analytics> inst;

  void Awake() override;
};

}  // namespace game
