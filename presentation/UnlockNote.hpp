#pragma once
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// On a shop item behind a video lock: when the lock opens before the player's eyes, `note`
// ("Unlocked!") shows for a moment. A lock already open when the shop opens says nothing.
class UnlockNote : public engine::Component {
 public:
  static constexpr float kSeconds = 1.5f;
  engine::Ref<engine::GameObject> lock;
  engine::Ref<engine::GameObject> note;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  bool showing() const;

 private:
  void Show(bool on);
  bool wasLocked_ = false;
  float left_ = 0;
};

}  // namespace game
