#include "presentation/UnlockNote.hpp"

#include "engine/Time.hpp"
#include "engine/UI.hpp"

namespace game {

// The note keeps its place among the tile's elements (the shop's pop-in scales it with them) and
// only its pictures come and go.
void UnlockNote::Show(bool on) {
  if (!note) return;
  for (engine::Graphic* g : note->GetComponentsInChildren<engine::Graphic>(true)) g->SetEnabled(on);
}

bool UnlockNote::showing() const {
  if (!note) return false;
  auto* g = note->GetComponent<engine::Graphic>();
  return g && g->enabled();
}

void UnlockNote::Awake() { Show(false); }

void UnlockNote::Update() {
  const bool locked = lock && lock->activeSelf();
  if (wasLocked_ && !locked) {
    left_ = kSeconds;
    Show(true);
  }
  wasLocked_ = locked;
  if (left_ <= 0) return;
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0) Show(false);
}

// A shop closed mid-note opens later without it.
void UnlockNote::OnDisable() {
  left_ = 0;
  wasLocked_ = false;
  Show(false);
}

}  // namespace game
