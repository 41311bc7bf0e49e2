#include "presentation/Toast.hpp"

#include "engine/Time.hpp"

namespace game {

void Toast::Show(const std::string& words, float seconds) {
  if (engine::Text* t = text.get()) t->text = words;
  left_ = seconds;
  if (engine::GameObject* go = card.get()) go->SetActive(true);
}

// In unscaled time: the note goes away even while the game's clock stands still.
void Toast::Update() {
  if (left_ <= 0) return;
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0)
    if (engine::GameObject* go = card.get()) go->SetActive(false);
}

}  // namespace game
