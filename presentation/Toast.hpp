#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"

namespace game {

// A short note that dismisses itself: its card shows the words for `seconds`, then hides.
class Toast : public engine::Component {
 public:
  static constexpr float kSeconds = 2.0f;
  engine::Ref<engine::GameObject> card;
  engine::Ref<engine::Text> text;

  void Show(const std::string& words, float seconds = kSeconds);
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace game
