/*
 * Applies the player's picks of line skin, pencil and background to the level and the scene, then
 * repaints the item buttons so that the picked one is marked as in use. Line and pencil picks go
 * to the preferences and are read back shortly after Start; a background pick is not stored here.
 * A pick is marked in the pop-up that selectPopUp names, so the tab must be set before an item is
 * chosen. The lists are public and may be empty or short, so indexes are checked before use.
 */
#include "presentation/Shop.hpp"

#include <utility>

#include "ads/RewardedVideoAdCaller.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Tween.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/StoredKeys.hpp"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

template <class T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && size_t(i) < v.size();
}

// The UI object the event system holds as selected: the button whose click is being handled.
GameObject* CurrentSelectedGameObject() {
  // Only a touch that ends in this frame counts, so a call made outside a click gets null and the
  // tab pulse is skipped.
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events || !engine::App::HasCurrent()) return nullptr;
  for (const engine::Touch& t : engine::App::Current().input().touches) {
    if (t.phase != engine::TouchPhase::Ended) continue;
    if (Button* b = events->ButtonAt(t.position)) return b->gameObject();
  }
  return nullptr;
}

// Depth first in child order, the root first. Objects switched off below the root are skipped with
// everything under them; the root itself counts whether or not it is shown, so a hidden pop-up's
// items can still be marked.
template <class T, class F>
void CollectActive(GameObject* root, bool isRoot, F&& visit) {
  if (!isRoot && !root->activeSelf()) return;
  for (T* c : root->GetComponents<T>()) visit(c);
  // The visitor is handed down as the same object at each level, so the whole walk adds to one
  // list in the caller.
  for (Transform* child : root->transform()->children()) CollectActive<T>(child->gameObject(), false, visit);
}

void ShowSprite(GameObject* go, const engine::Sprite& sprite) {
  if (!go) return;
  if (Image* img = go->GetComponent<Image>()) img->sprite = sprite;
}

}  // namespace

Shop::Shop() {
  // Invoke looks the method up by this string, so it must stay equal to the one used in Start.
  RegisterMethod("CheckStartUpShop", [this] { CheckStartUpShop(); });
}

void Shop::Start() { Invoke("CheckStartUpShop", 0.2f); }

// ---- tabs ----

void Shop::SelectPopeBtn(int index) {
  selectPopUp = index;
  if (GameObject* selected = CurrentSelectedGameObject()) {
    Ref<Transform> t = selected->transform();
    // A second tap during the pulse would otherwise leave two scale tweens pulling at the same
    // transform. The callback holds a Ref because the tab may be destroyed before the 0.1 seconds
    // are over.
    engine::Tweens::Kill(t.get());
    engine::ScaleTo(t.get(), Vector3{0.95f, 0.95f, 0.95f}, 0.1f).OnComplete([t] {
      if (!t) return;
      engine::Tweens::Kill(t.get());
      engine::ScaleTo(t.get(), Vector3{1, 1, 1}, 0.2f);
    });
  }
  for (auto& popUp : allSelection)
    if (popUp) popUp->SetActive(false);
  if (InRange(allSelection, index) && allSelection[size_t(index)]) allSelection[size_t(index)]->SetActive(true);
  // Tabs go back to their unselected sprite first and the chosen one is repainted after, so the
  // order of these two steps matters.
  for (size_t i = 0; i < selectBtnSprite.size(); ++i)
    if (i < allSelectionbtn.size() && allSelectionbtn[i] && i < unSelectBtnSprite.size())
      ShowSprite(allSelectionbtn[i]->gameObject(), unSelectBtnSprite[i]);
  if (InRange(allSelectionbtn, index) && allSelectionbtn[size_t(index)] && InRange(selectBtnSprite, index))
    ShowSprite(allSelectionbtn[size_t(index)]->gameObject(), selectBtnSprite[size_t(index)]);
}

// ---- choices ----

void Shop::ApplyLineSkin(int index) {
  OneLineManager* manager = OneLineManager::inst.get();
  if (!manager || !manager->level) return;
  // The material and the gradient are a pair under one index, so the skin is applied only if both
  // lists have it.
  if (!InRange(lineTexture, index) || !InRange(levelLineGradient, index)) return;
  manager->level->ApplyGradientsAndEdgeRadiiShope(lineTexture[size_t(index)], levelLineGradient[size_t(index)]);
}

void Shop::SelectLineBtn(int index) {
  // The choice is stored before it is applied, so it is kept even when no level is loaded to
  // paint. Index 0 clears isShopLineColor but still paints skin 0 on the current level.
  engine::Prefs::SetInt(StoredKeys::LineColorShop, index);
  if (OneLineManager* manager = OneLineManager::inst.get()) manager->isShopLineColor = index != 0;
  ApplyLineSkin(index);
  SelectedBtn(index);
}

void Shop::SelectPencileBtn(int index) {
  OneLineManager* manager = OneLineManager::inst.get();
  if (index != 0) {
    engine::Prefs::SetInt(StoredKeys::IsHand, 1);
    if (manager) manager->isHand = true;
    engine::Prefs::SetInt(StoredKeys::Pencil, index);
    if (pencileImg && InRange(pencileSprite, index)) pencileImg->sprite = pencileSprite[size_t(index)];
  } else {
    // The Pencil key keeps its old number here. After picking 3 and then 0 it still reads 3, but
    // IsHand is 0, so the next start shows no pencil.
    engine::Prefs::SetInt(StoredKeys::IsHand, 0);
    if (manager) manager->isHand = false;
  }
  SelectedBtn(index);
}

void Shop::SelectBGBtn(int index) {
  if (bgimg) {
    // A negative index also reaches SelectedBtn below, where it matches no item and so clears the
    // marks of the pop-up.
    if (index < 0) {
      bgimg->gameObject()->SetActive(false);
    } else {
      bgimg->gameObject()->SetActive(true);
      if (InRange(bg, index)) bgimg->sprite = bg[size_t(index)];
    }
  }
  SelectedBtn(index);
}

void Shop::CloseShopePanel() {
  GameObject* panel = shopePanel.get();
  if (!panel) return;
  if (panel->transform()->childCount() == 0) {
    panel->SetActive(false);
    return;
  }
  // The panel is switched off only when the slide has ended, since hiding it at once would hide
  // the movement too. The Ref covers a panel destroyed during that half second.
  Ref<GameObject> panelRef = panel;
  engine::LocalMoveXTo(panel->transform()->GetChild(0), -900.0f, 0.5f)
      .SetEase(engine::Ease::InOutBack)
      .OnComplete([panelRef] {
        if (panelRef) panelRef->SetActive(false);
      });
}

// ---- marking ----

GameObject* Shop::Container(int popUp, int nesting) const {
  if (!InRange(allSelection, popUp)) return nullptr;
  GameObject* go = allSelection[size_t(popUp)].get();
  if (!go || go->transform()->childCount() == 0) return nullptr;
  // Pop-up 2 holds its items two levels down, in the first child of its first child; the others
  // hold them directly. ItemButtons passes the pop-up's index as the nesting, which ties this case
  // to the tab order.
  if (nesting != 2) return go;
  Transform* first = go->transform()->GetChild(0);
  if (first->childCount() == 0) return nullptr;
  return first->GetChild(0)->gameObject();
}

std::vector<Button*> Shop::ItemButtons(int popUp) const {
  std::vector<Button*> items;
  GameObject* container = Container(popUp, popUp);
  if (!container) return items;
  // A button's position in this list is the item number that MarkItem uses, so items must stay
  // active and in child order. With item 2 switched off, item 3 would be found at position 2.
  CollectActive<Button>(container, true, [&](Button* b) {
    // A rewarded-unlock lock is a button too, but not an item.
    if (!b->gameObject()->GetComponent<RewardedVideoAdCaller>()) items.push_back(b);
  });
  return items;
}

void Shop::MarkItem(int popUp, int n) {
  std::vector<Button*> items = ItemButtons(popUp);
  auto badge = [](Button* b) -> GameObject* {
    Transform* t = b->transform();
    // The badge is the second child, after the preview. An item with fewer children has none, and
    // ShowSprite ignores the null.
    return t->childCount() > 1 ? t->GetChild(1)->gameObject() : nullptr;
  };
  for (Button* b : items) {
    ShowSprite(b->gameObject(), unSelectSubSelectionBtnSprite);
    ShowSprite(badge(b), un_Use);
  }
  // The marks are already cleared at this point, so an n outside the list, such as -1, leaves the
  // pop-up with nothing marked.
  if (!InRange(items, n)) return;
  ShowSprite(items[size_t(n)]->gameObject(), SelectSubSelectionBtnSprite);
  ShowSprite(badge(items[size_t(n)]), use);
}

void Shop::SelectedBtn(int n) { MarkItem(selectPopUp, n); }

// Names the pop-up outright, because at start-up the choices of two tabs are marked whichever tab
// is open.
void Shop::SelectedBtnFirstCheck(int PopUp_Index, int Btn_Num) { MarkItem(PopUp_Index, Btn_Num); }

void Shop::CheckStartUpShop() {
  int line = engine::Prefs::GetInt(StoredKeys::LineColorShop, 0);
  // With nine skins the valid indexes are 0 to 8, so a stored 9 becomes 0 below. An empty list is
  // not taken as a stale choice and gives no warning.
  int pencil = engine::Prefs::GetInt(StoredKeys::Pencil, 0);
  // A stored choice an authored shop does not have falls back to the default one, said once per start.
  if (line > 0 && !levelLineGradient.empty() && !InRange(levelLineGradient, line)) {
    engine::Debug::LogWarning("stored line skin " + std::to_string(line) + " is past the shop's " +
                              std::to_string(levelLineGradient.size()) + " skins; showing the figure's own colours");
    line = 0;
  }
  if (pencil > 0 && !pencileSprite.empty() && !InRange(pencileSprite, pencil)) {
    engine::Debug::LogWarning("stored pencil " + std::to_string(pencil) + " is past the shop's " +
                              std::to_string(pencileSprite.size()) + " pencils; showing the default pencil");
    pencil = 0;
  }
  OneLineManager* manager = OneLineManager::inst.get();
  if (line > 0) {
    if (manager) manager->isShopLineColor = true;
    ApplyLineSkin(line);
    SelectedBtnFirstCheck(0, line);
  }
  if (engine::Prefs::GetInt(StoredKeys::IsHand, 0) == 1) {
    if (manager) manager->isHand = true;
    if (pencileImg && InRange(pencileSprite, pencil)) pencileImg->sprite = pencileSprite[size_t(pencil)];
    SelectedBtnFirstCheck(1, pencil);
  }
}

// ---- pop-in ----

void Shop::ScaleChildrenWithDelay(int n) {
  if (!InRange(allSelection, n) || !allSelection[size_t(n)]) return;
  // The nesting follows the open pop-up, not n.
  GameObject* container = allSelection[size_t(n)]->transform()->childCount() == 0 ? nullptr
                          : selectPopUp == 2                                      ? Container(n, 2)
                                                                                  : allSelection[size_t(n)].get();
  if (!container) return;
  std::vector<Ref<RectTransform>> elements;
  // Passing false for isRoot makes a switched-off container give an empty list. An active one
  // comes first in the list itself, ahead of its children.
  CollectActive<RectTransform>(container, false, [&](RectTransform* r) { elements.emplace_back(r); });
  ScaleChildWithDelay(std::move(elements), 0);
}

// Runs one tween at a time: each completion moves the list on to a call for the next index. At
// 0.02 seconds a step, ten elements take about 0.2 seconds. The elements are held as Refs because
// they can vanish between steps.
void Shop::ScaleChildWithDelay(std::vector<Ref<RectTransform>> children, int index) {
  // Elements destroyed meanwhile are passed over.
  while (InRange(children, index) && !children[size_t(index)]) ++index;
  if (!InRange(children, index)) return;
  Transform* t = children[size_t(index)]->transform();
  Ref<Shop> self = this;
  engine::ScaleTo(t, Vector3{1, 1, 0}, 0.02f)
      .SetEase(engine::Ease::OutBounce)
      .OnComplete([self, children = std::move(children), index]() mutable {
        if (self) self->ScaleChildWithDelay(std::move(children), index + 1);
      });
}

}  // namespace game
