#include "presentation/ShopPanelBuilder.hpp"

#include <functional>
#include <string>

#include "ads/RewardedVideoAdCaller.hpp"
#include "engine/Prefs.hpp"
#include "engine/UiFactory.hpp"
#include "flow/StoredKeys.hpp"
#include "presentation/FitHeightOnEnable.hpp"
#include "presentation/OneLineAudio.hpp"
#include "presentation/PressFeedback.hpp"
#include "presentation/ResetScale.hpp"
#include "presentation/Shop.hpp"
#include "presentation/TweenMoveOnce.hpp"

namespace game {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Sprite;
using engine::Vector2;
using engine::ui::Picture;
using engine::ui::Rect;

namespace {

constexpr Color kScrim{0.05f, 0.06f, 0.10f, 0.55f};
constexpr Color kCard{1, 1, 1, 1};
constexpr Color kText{0.16f, 0.18f, 0.26f, 1};
constexpr Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottom{0.5f, 0.0f};

void Label(GameObject* go, const std::string& text, float size, bool bold = true) {
  engine::ui::Label(go, text, size, kText, bold);
}

void Click() {
  if (OneLineAudio* audio = OneLineAudio::inst.get()) audio->PlayClick();
}

// An item: its frame and button, then the preview (child 0), the badge (child 1) and the name.
Button* Item(GameObject* parent, const std::string& name, Vector2 pos, const Sprite& preview, const std::string& label,
             std::function<void()> select) {
  GameObject* go = Rect(parent, name, kTop, pos, {260, 280});
  Picture(go, ShopSprites::ItemFrame, kCard, true, 36);
  auto* button = go->AddComponent<Button>();
  go->AddComponent<PressFeedback>();
  button->onClick.AddListener([select = std::move(select)] {
    Click();
    select();
  });
  Picture(Rect(go, name + "Preview", kCenter, {0, 20}, {190, 190}), preview.name, Color::white(), false, 24);
  Picture(Rect(go, name + "Badge", kTopRight, {-34, -34}, {64, 64}), ShopSprites::BadgeUnuse, Color::white(), false);
  // Text of 36 units and targets of 132: 12 and 44 CSS px on a phone of 360 across.
  Label(Rect(go, name + "Label", kBottom, {0, 34}, {250, 48}), label, 36, false);
  return button;
}

// A rewarded-unlock lock over an item: it covers the whole item, so the item cannot be chosen until
// the lock has opened and switched itself off. Its name, "Lock" + the item's name, is its stored key.
void Lock(Button* item) {
  GameObject* go = item->gameObject();
  GameObject* lock = engine::ui::Stretch(go, "Lock" + go->name);
  Picture(lock, "", {0.10f, 0.11f, 0.16f, 0.86f}, true, 36);
  lock->AddComponent<Button>();
  lock->AddComponent<RewardedVideoAdCaller>()->isUnlock = true;
  Picture(Rect(lock, lock->name + "Badge", kCenter, {0, 20}, {130, 130}), ShopSprites::VideoBadge, Color::white(),
          false);
  engine::ui::Label(Rect(lock, lock->name + "Label", kBottom, {0, 34}, {240, 48}), "Watch", 36, Color::white(), true);
}

void LockItems(const std::vector<Button*>& items, const std::vector<int>& locked) {
  for (int i : locked)
    if (i >= 0 && size_t(i) < items.size()) Lock(items[size_t(i)]);
}

// Item positions: three to a row from the top of the container.
Vector2 Cell(size_t i) { return {-290.0f + 290.0f * float(i % 3), -170.0f - 310.0f * float(i / 3)}; }

// The body's height for a page of n items: the title and tabs, the rows, and a bottom margin
// as wide as the side margin around the items.
constexpr float kPageTop = 330, kRowPitch = 310, kBottomMargin = 70;
float BodyHeight(size_t items) { return kPageTop + kRowPitch * float((items + 2) / 3) + kBottomMargin; }

}  // namespace

GameObject* BuildShopPanel(engine::App& app, GameObject* canvas, Shop& shop, const ShopPanelSetup& setup) {
  const ShopCatalogue& catalogue = setup.catalogue ? *setup.catalogue : DefaultShopCatalogue();
  Ref<Shop> shopRef = &shop;

  GameObject* panel = app.CreateGameObject("ShopPanel", canvas);
  panel->AddComponent<engine::RectTransform>()->Stretch();
  Picture(panel, "", kScrim, true);
  GameObject* body = Rect(panel, "ShopBody", kCenter, {0, 0}, {960, 1560});
  Picture(body, ShopSprites::Panel, kCard, true, 56);
  // Where the body rests: closing leaves it off to the left, and opening brings it back here.
  GameObject* home = Rect(panel, "ShopBodyHome", kCenter, {0, 0}, {0, 0});
  auto* slideIn = body->AddComponent<TweenMoveOnce>();
  slideIn->target = home->transform();
  slideIn->duration = 0.45f;
  slideIn->easeType = engine::Ease::OutBack;

  Label(Rect(body, "ShopTitle", kTop, {0, -90}, {600, 110}), "Skins", 72);
  auto* close = Rect(body, "ShopCloseButton", kTopRight, {-90, -90}, {132, 132});
  Picture(close, ShopSprites::CloseButton, Color::white(), true, 36);
  close->AddComponent<PressFeedback>();
  close->AddComponent<Button>()->onClick.AddListener([shopRef] {
    Click();
    if (shopRef) shopRef->CloseShopePanel();
  });

  // Tabs.
  const char* tabNames[3] = {"Lines", "Pencils", "Backgrounds"};
  GameObject* tabs = Rect(body, "ShopTabs", kTop, {0, -250}, {900, 150});
  shop.allSelectionbtn.clear();
  shop.selectBtnSprite.assign(3, Sprite{ShopSprites::TabOn});
  shop.unSelectBtnSprite.assign(3, Sprite{ShopSprites::TabOff});
  for (int i = 0; i < 3; ++i) {
    GameObject* tab = Rect(tabs, "ShopTab" + std::to_string(i), kCenter, {-300.0f + 300.0f * float(i), 0}, {290, 132});
    Picture(tab, i == 0 ? ShopSprites::TabOn : ShopSprites::TabOff, Color::white(), true, 40);
    // A tab has its own press pulse (Shop::SelectPopeBtn), so no held look of ours.
    auto* b = tab->AddComponent<Button>();
    b->onClick.AddListener([shopRef, i] {
      Click();
      if (shopRef) shopRef->SelectPopeBtn(i);
    });
    // The icon and the label share the tab; the longest label ("Backgrounds") fits on one line.
    Picture(Rect(tab, "ShopTab" + std::to_string(i) + "Icon", kCenter, {-118, 0}, {40, 40}), ShopSprites::TabIcons[i],
            Color::white(), false);
    Label(Rect(tab, "ShopTab" + std::to_string(i) + "Label", kCenter, {18, 0}, {244, 60}), tabNames[i], 36, false);
    shop.allSelectionbtn.emplace_back(b);
  }

  // Pop-ups: 0 line skins, 1 pencils, 2 backgrounds in a scrolling list.
  shop.allSelection.clear();
  for (int i = 0; i < 3; ++i) {
    // Pages hang from the top of the body, under the tabs; the body fits the page shown.
    GameObject* popUp = Rect(body, "ShopPopUp" + std::to_string(i), kTop, {0, -kPageTop - 575}, {900, 1150});
    auto* pop = popUp->AddComponent<ResetScale>();
    pop->index = i;
    pop->shop = shopRef;
    shop.allSelection.emplace_back(popUp);
  }
  GameObject* lines = shop.allSelection[0].get();
  GameObject* pencils = shop.allSelection[1].get();
  GameObject* scroll = engine::ui::Stretch(shop.allSelection[2].get(), "ShopScroll");
  GameObject* backgrounds = engine::ui::Stretch(scroll, "ShopScrollContent");

  shop.levelLineGradient.clear();
  shop.lineTexture.clear();
  std::vector<Button*> lineItems;
  for (size_t i = 0; i < catalogue.lineSkins.size(); ++i) {
    const LineSkin& s = catalogue.lineSkins[i];
    shop.levelLineGradient.push_back(s.gradient);
    shop.lineTexture.push_back(s.material);
    int index = int(i);
    lineItems.push_back(Item(lines, "LineSkin" + std::to_string(i), Cell(i), s.preview, s.name, [shopRef, index] {
      if (shopRef) shopRef->SelectLineBtn(index);
    }));
  }
  shop.pencileSprite.clear();
  std::vector<Button*> pencilItems, backgroundItems;
  for (size_t i = 0; i < catalogue.pencils.size(); ++i) {
    const PencilSkin& p = catalogue.pencils[i];
    shop.pencileSprite.push_back(p.sprite);
    int index = int(i);
    pencilItems.push_back(Item(pencils, "Pencil" + std::to_string(i), Cell(i), p.preview, p.name, [shopRef, index] {
      if (shopRef) shopRef->SelectPencileBtn(index);
    }));
  }
  shop.bg.clear();
  for (size_t i = 0; i < catalogue.backgrounds.size(); ++i) {
    const BackgroundSkin& b = catalogue.backgrounds[i];
    shop.bg.push_back(b.sprite);
    int index = int(i);
    backgroundItems.push_back(
        Item(backgrounds, "Background" + std::to_string(i), Cell(i), b.sprite, b.name, [shopRef, index] {
          if (shopRef) shopRef->SelectBGBtn(index);
        }));
  }
  LockItems(lineItems, catalogue.lockedLineSkins);
  LockItems(pencilItems, catalogue.lockedPencils);
  LockItems(backgroundItems, catalogue.lockedBackgrounds);

  const size_t pageItems[3] = {catalogue.lineSkins.size(), catalogue.pencils.size(), catalogue.backgrounds.size()};
  for (int i = 0; i < 3; ++i) {
    auto* fit = shop.allSelection[size_t(i)]->AddComponent<FitHeightOnEnable>();
    fit->target = body->GetComponent<engine::RectTransform>();
    fit->height = BodyHeight(pageItems[i]);
  }
  body->GetComponent<engine::RectTransform>()->sizeDelta.y = BodyHeight(pageItems[0]);

  shop.shopePanel = panel;
  shop.unSelectSubSelectionBtnSprite = Sprite{ShopSprites::ItemFrame};
  shop.SelectSubSelectionBtnSprite = Sprite{ShopSprites::ItemFrameSelected};
  shop.use = Sprite{ShopSprites::BadgeUse};
  shop.un_Use = Sprite{ShopSprites::BadgeUnuse};
  shop.pencileImg = setup.pencil;
  shop.bgimg = setup.background;
  shop.selectPopUp = 0;

  // Markings before any restore: the default line and no pencil, and the background the scene shows.
  shop.SelectedBtnFirstCheck(0, 0);
  shop.SelectedBtnFirstCheck(1, 0);
  int shownBackground = -1;
  if (engine::Image* bgImage = setup.background.get())
    for (size_t i = 0; i < shop.bg.size(); ++i)
      if (shop.bg[i] == bgImage->sprite) shownBackground = int(i);
  shop.SelectedBtnFirstCheck(2, shownBackground);

  // The line items are what the first opening shows; while the pop-in has showings left they
  // start a little small, so that it is seen.
  if (engine::Prefs::GetInt(StoredKeys::IsFirst, 0) <= 1)
    for (Button* b : lineItems) b->transform()->localScale = {0.6f, 0.6f, 1};

  shop.allSelection[1]->SetActive(false);
  shop.allSelection[2]->SetActive(false);
  panel->SetActive(false);

  Button* open = setup.openButton;
  if (!open) {
    GameObject* go = Rect(canvas, "ShopButton", kTopRight, {-110, -150}, {140, 140});
    Picture(go, ShopSprites::OpenButton, Color::white(), true, 42);
    open = go->AddComponent<Button>();
    go->AddComponent<PressFeedback>();
  }
  Ref<GameObject> panelRef = panel;
  open->onClick.AddListener([panelRef] {
    Click();
    if (panelRef) panelRef->SetActive(true);
  });
  return panel;
}

}  // namespace game
