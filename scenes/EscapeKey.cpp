#include "scenes/EscapeKey.hpp"

#include <string>

#include "engine/EventSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"

namespace oneline {

namespace {

struct Dialog {
  const char* root;
  const char* close;  // null: only the dialog's own answers close it
};

// Every dialog a player can meet; the one drawn in front is the one Escape answers.
constexpr Dialog kDialogs[] = {{"AdvertisementPanel", "AdCloseButton"},
                               {"AppOpenAd", "AdCloseButton"},
                               {"ConsentDialog", nullptr},
                               {"ShopPanel", "ShopCloseButton"},
                               {"SettingsPanel", "SettingsCloseButton"},
                               {"HowToPlayPanel", "HowToPlayCloseButton"},
                               {"ReviewPrompt", "ReviewCloseButton"},
                               {"ResetConfirmPanel", "ResetCancelButton"}};

bool Within(const engine::GameObject* go, const engine::GameObject* root) {
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

}  // namespace

void PressEscape(engine::App& app) {
  const std::vector<engine::Graphic*> order = app.eventSystem().DrawOrder();
  const Dialog* top = nullptr;
  engine::GameObject* topRoot = nullptr;
  long topRank = -1;
  for (const Dialog& d : kDialogs) {
    engine::GameObject* root = app.Find(d.root);
    if (!root) continue;
    // Its front-most graphic in drawing order says how far in front the dialog is.
    for (long i = long(order.size()) - 1; i > topRank; --i)
      if (Within(order[size_t(i)]->gameObject(), root)) {
        top = &d, topRoot = root, topRank = i;
        break;
      }
  }
  if (!top) {
    game::OneLineManager* m = game::OneLineManager::inst.get();
    if (m && m->settingPanel) m->SettingsState(true);
    return;
  }
  if (!top->close) return;
  engine::GameObject* close = topRoot->FindChild(top->close);
  auto* button = close ? close->GetComponent<engine::Button>() : nullptr;
  if (button && button->isActiveAndEnabled() && button->interactable) button->onClick.Invoke();
}

}  // namespace oneline
