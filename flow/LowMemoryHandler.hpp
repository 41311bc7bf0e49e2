#pragma once
#include "engine/Component.hpp"

namespace game {

// Drops to the lowest quality and unloads unused assets when the platform reports low memory.
class LowMemoryHandler : public engine::Component {
 public:
  void Start() override;
  void OnDisable() override;
  bool subscribed() const { return token_ > 0; }

  static void HandleLowMemory();

 private:
  int token_ = 0;  // 0: not subscribed
};

}  // namespace game
