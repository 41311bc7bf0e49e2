/*
 * Builds the consent form as a hidden panel and carries the player's answer from the switches to
 * the stored record. Open copies the stored choice into purposes_, and the row buttons edit only
 * that copy. Accept, reject and save all end in Choose, which stores the answer, hides the panel
 * and posts the callback. Build has to run first, since it creates the panel and switch images
 * that the other methods work on.
 */
#include "sdk/consent/ConsentDialog.hpp"

#include <string>
#include <utility>

#include "engine/MainThreadQueue.hpp"
#include "engine/UiFactory.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kScrim{0.05f, 0.06f, 0.12f, 0.7f};
constexpr Color kCard{1, 1, 1, 1};
constexpr Color kInk{0.12f, 0.13f, 0.2f, 1};
constexpr Color kMuted{0.42f, 0.44f, 0.54f, 1};
constexpr Color kAccept{0.2f, 0.42f, 0.85f, 1};
constexpr Color kPlain{0.88f, 0.9f, 0.95f, 1};
constexpr int kSortingOrder = 100;  // over the game's canvases, the ad placeholders included

struct LiveDialog {
  engine::Ref<ConsentDialog> dialog;
};
// One slot holds the dialog: each Build overwrites it, which is how Current() comes to give the
// last one built.
engine::Ref<ConsentDialog>& Live() { return StandIns::Current().Of<LiveDialog>().dialog; }

// The text size follows the height, so a button 132 units high gets a label of 55.44. An empty
// label creates no text object.
engine::Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                           const std::string& label, Color color, Color ink, std::function<void()> click) {
  GameObject* go = engine::ui::Rect(parent, name, anchor, pos, size);
  engine::ui::Picture(go, "button", color, true, size.y * 0.3f);
  auto* b = go->AddComponent<engine::Button>();
  b->onClick.AddListener(std::move(click));
  if (!label.empty()) {
    GameObject* t = engine::ui::Stretch(go, name + "Label");
    engine::ui::Label(t, label, size.y * 0.42f, ink, true);
  }
  return b;
}

}  // namespace

// The order matters: entry i names purpose i + 1, and the same position holds its switch and its
// character in the stored text.
const std::array<const char*, kPurposeCount>& ConsentDialog::PurposeNames() {
  static const std::array<const char*, kPurposeCount> names = {
      "Store and/or access information on a device",
      "Select basic ads",
      "Create a personalised ads profile",
      "Select personalised ads",
      "Create a personalised content profile",
      "Select personalised content",
      "Measure ad performance",
      "Measure content performance",
      "Market research for audience insights",
      "Develop and improve products",
  };
  return names;
}

GameObject* ConsentDialog::Build(engine::App& app) {
  GameObject* root = app.CreateGameObject("ConsentCanvas");
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  auto* dialog = root->AddComponent<ConsentDialog>();
  Live() = dialog;

  GameObject* panel = engine::ui::Stretch(root, "ConsentDialog");
  engine::ui::Picture(panel, "", kScrim, true);
  // Sized for a phone of 360 CSS px across (a third of a CSS px a unit): text of 36 units or more,
  // rows and buttons of 132 or more, so each purpose's whole row is its switch.
  GameObject* card = engine::ui::Rect(panel, "ConsentCard", {0.5f, 0.5f}, {0, 0}, {1040, 1900});
  engine::ui::Picture(card, "panel", kCard, true, 56);
  GameObject* title = engine::ui::Rect(card, "ConsentTitle", {0.5f, 1}, {0, -88}, {960, 90});
  engine::ui::Label(title, "Your privacy choices", 64, kInk, true);
  const char* lines[] = {"We use data to show ads and to improve the game.",
                         "Choose what you allow, or accept or reject everything."};
  for (int i = 0; i < 2; ++i) {
    GameObject* line = engine::ui::Rect(card, "ConsentExplanation" + std::to_string(i + 1), {0.5f, 1},
                                        {0, -158.f - 45 * i}, {1000, 45});
    engine::ui::Label(line, lines[i], 36, kMuted);
  }

  for (int i = 0; i < kPurposeCount; ++i) {
    int purpose = i + 1;
    // Rows are spaced by exactly their own height, so they adjoin without gaps: purpose 1 sits at
    // -298 and purpose 10 at -298 - 132 * 9 = -1486.
    GameObject* row = engine::ui::Rect(card, "ConsentPurposeRow" + std::to_string(purpose), {0.5f, 1},
                                       {0, -298.f - 132 * i}, {960, 132});
    ConsentDialog* d = dialog;
    GameObject* hit = engine::ui::Stretch(row, "ConsentPurpose" + std::to_string(purpose));
    engine::ui::Picture(hit, "", Color::clear(), true);
    auto* sw = hit->AddComponent<engine::Button>();
    // The captured number is the purpose from 1 to 10, not the loop index; Toggle subtracts the
    // one again.
    sw->onClick.AddListener([d, purpose] { d->Toggle(purpose); });
    GameObject* text = engine::ui::Rect(sw->gameObject(), "ConsentPurposeLabel" + std::to_string(purpose), {0, 0.5f},
                                        {580, 0}, {760, 128});
    auto* label = engine::ui::Label(text, std::to_string(purpose) + ". " + PurposeNames()[i], 36, kInk);
    label->alignment = engine::Text::Align::Left;
    GameObject* knob = engine::ui::Rect(sw->gameObject(), "ConsentPurpose" + std::to_string(purpose) + "Switch",
                                        {0, 0.5f}, {90, 0}, {140, 76});
    auto* image = engine::ui::Picture(knob, "switch_off", Color::white());
    // ShowSwitches pairs images and answers by index, so this must be the same i as in purposes_.
    // The "switch_off" picture is only a starting value, which Open replaces.
    dialog->switches_[i] = image;
  }

  ConsentDialog* d = dialog;
  MakeButton(card, "ConsentRejectAllButton", {0.5f, 0}, {-235, 247}, {450, 132}, "Reject all", kPlain, kInk,
             [d] { d->RejectAll(); });
  MakeButton(card, "ConsentAcceptAllButton", {0.5f, 0}, {235, 247}, {450, 132}, "Accept all", kAccept, Color::white(),
             [d] { d->AcceptAll(); });
  MakeButton(card, "ConsentSaveButton", {0.5f, 0}, {0, 107}, {920, 132}, "Save choices", kPlain, kInk,
             [d] { d->Save(); });
  dialog->panel_ = panel;
  // Only the panel is switched off. The canvas object with the dialog component stays active, and
  // opening is a matter of activating the panel again.
  panel->SetActive(false);
  return panel;
}

ConsentDialog* ConsentDialog::Current() { return Live().get(); }

void ConsentDialog::Open(ConsentCallback dismissed) {
  dismissed_ = std::move(dismissed);
  // Unsaved edits from an earlier opening are dropped here, and with no stored record all ten
  // switches start off. ShowSwitches draws from purposes_, so it has to come after this line.
  purposes_ = ConsentService::StoredPurposes();
  ShowSwitches();
  if (GameObject* p = panel_.get()) p->SetActive(true);
}

// The panel's own active flag is the sole record of being open, so there is no second flag to keep
// in step. A missing panel counts as closed.
bool ConsentDialog::isOpen() const {
  GameObject* p = panel_.get();
  return p && p->activeSelf();
}

// Changes the working copy and its picture, but stores nothing until Save. Toggle(3) flips
// purposes_[2]; numbers outside 1 to 10 are ignored.
void ConsentDialog::Toggle(int purpose) {
  if (purpose < 1 || purpose > kPurposeCount) return;
  purposes_[purpose - 1] = !purposes_[purpose - 1];
  ShowSwitches();
}

void ConsentDialog::AcceptAll() {
  std::array<bool, kPurposeCount> all;
  all.fill(true);
  Choose(all);
}

// The empty braces make an array of ten false values, so a rejection is stored as a real answer of
// ten zeros rather than as no answer.
void ConsentDialog::RejectAll() { Choose({}); }

// Choose receives a reference to purposes_ itself, so its assignment copies the array onto itself
// and changes nothing.
void ConsentDialog::Save() { Choose(purposes_); }

void ConsentDialog::Choose(const std::array<bool, kPurposeCount>& purposes) {
  // A choice counts only while the panel is up: a second press after closing neither stores again
  // nor posts another callback.
  if (!isOpen()) return;
  purposes_ = purposes;
  ShowSwitches();
  ConsentService::StoreChoice(purposes);
  panel_.get()->SetActive(false);
  // The exchange clears dismissed_, so one opening posts its callback at most once. The callback
  // gets nullopt even after "Reject all", because its argument reports errors only; the answer
  // itself is read from the stored record.
  if (auto done = std::exchange(dismissed_, nullptr)) app()->mainThread()->Post([done] { done(std::nullopt); });
}

void ConsentDialog::ShowSwitches() {
  for (int i = 0; i < kPurposeCount; ++i)
    if (engine::Image* image = switches_[i].get()) image->sprite.name = purposes_[i] ? "switch_on" : "switch_off";
}

}  // namespace sdk
