/*
 * Runs the shop inside a small play scene built in code and checks what a pick of a line skin,
 * pencil or background stores, shows and marks, what comes back after a reload, and how the panel
 * and its tabs animate. SetUp registers BuildPlay as scene 1, and loading that scene renews the
 * shop and panel references the tests work through. Most tests then run 0.3 s, by which time the
 * manager has placed its figure and the restore at 0.2 s is over. Picks are made either by calling
 * the shop directly or by Tap, which feeds touches to the App for two frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardedVideoAdCaller.hpp"
#include "board/LevelTemplate.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "flow/LevelInfo.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/ResetScale.hpp"
#include "presentation/Shop.hpp"
#include "presentation/ShopCatalogue.hpp"
#include "presentation/ShopPanelBuilder.hpp"

using namespace game;

using engine::GameObject;
using engine::Prefs;
using engine::Vector3;

namespace {

constexpr float kFrame = 1 / 60.f;

class ShopTest : public ::testing::Test {
 protected:
  // The scene is registered here but loaded by the tests themselves. A fatal failure in SetUp
  // makes gtest skip the test body, so no test runs without its figure.
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
    auto figure = LoadLevelTemplate(std::string(ONELINE_SOURCE_DIR) + "/levels/figures/arrow.json");
    ASSERT_TRUE(figure) << figure.error();
    prefab = *figure;
    app.RegisterScene(1, "Play", [this](engine::App& a) { BuildPlay(a); });
  }

  // The play scene's parts the shop works with: manager and figure, the pencil, the background,
  // and the shop panel under a canvas.
  void BuildPlay(engine::App& a) {
    auto* m = a.CreateGameObject("OneLineManager")->AddComponent<OneLineManager>();
    LevelInfo info;
    info.level = prefab;
    m->levelInfos = {info};
    GameObject* hand = a.CreateGameObject("Hand");
    auto* pencil = hand->AddComponent<engine::SpriteRenderer>();
    pencil->sprite = engine::Sprite{"pencil_authored"};
    hand->SetActive(false);
    m->Hand = hand;

    GameObject* canvas = a.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* bgGo = a.CreateGameObject("Background", canvas);
    bgGo->AddComponent<engine::RectTransform>()->Stretch();
    auto* bgImage = bgGo->AddComponent<engine::Image>();
    // The first background's own sprite, which is why Background0 starts out marked.
    bgImage->sprite = DefaultShopCatalogue().backgrounds[0].sprite;
    // This image stretches over the canvas; as a raycast target it could take the taps meant for
    // the shop's buttons.
    bgImage->raycastTarget = false;

    shop = a.CreateGameObject("Shop")->AddComponent<Shop>();
    m->ShopeManager = shop.get();
    ShopPanelSetup setup;
    setup.pencil = pencil;
    setup.background = bgImage;
    panel = BuildShopPanel(a, canvas, *shop, setup);
  }

  // A load makes a new manager, so inst is read again; shop and panel have already been renewed by
  // BuildPlay. A test that uses LoadScene has to refresh manager by hand.
  void Load() {
    app.LoadSceneImmediately(1);
    manager = OneLineManager::inst;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) app.Step(kFrame);
  }
  // A tap: touch down and up over an object's rectangle, one frame each.
  void Tap(const std::string& name) {
    GameObject* go = app.Find(name);
    ASSERT_NE(go, nullptr) << name;
    engine::Vector2 at = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Both touches carry finger id 0 and the same spot, so they form one press and release. The
    // list is cleared afterwards, as the ended touch would otherwise still be there in later
    // frames.
    app.input().touches = {engine::Touch{0, at, {}, engine::TouchPhase::Began}};
    app.Step(kFrame);
    app.input().touches = {engine::Touch{0, at, {}, engine::TouchPhase::Ended}};
    app.Step(kFrame);
    app.input().touches.clear();
  }
  // Passing true also finds inactive objects, which is needed while the panel is closed. A fatal
  // ASSERT cannot be used in a function that returns a value, so a miss is recorded with EXPECT.
  GameObject* Item(const std::string& name) {
    GameObject* go = app.Find(name, true);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  // Reads the selection from the frame and cross-checks it against the badge, the item's second
  // child. An unselected item must show the two explicit unselected sprites, so a blank or foreign
  // sprite fails as well.
  bool Marked(const std::string& name) {
    GameObject* go = Item(name);
    const auto& frame = go->GetComponent<engine::Image>()->sprite;
    const auto& badge = go->transform()->GetChild(1)->gameObject()->GetComponent<engine::Image>()->sprite;
    bool selected = frame == shop->SelectSubSelectionBtnSprite;
    EXPECT_EQ(selected, badge == shop->use) << name << ": frame and badge disagree";
    if (!selected) {
      EXPECT_EQ(frame, shop->unSelectSubSelectionBtnSprite) << name;
      EXPECT_EQ(badge, shop->un_Use) << name;
    }
    return selected;
  }
  // Returns the marked positions in rising order. count has to fit the names the builder gives,
  // such as 9 for LineSkin0 to LineSkin8, because Item reports a failure for a name it cannot
  // find.
  std::vector<int> MarkedItems(const char* prefix, size_t count) {
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i)
      if (Marked(prefix + std::to_string(i))) out.push_back(int(i));
    return out;
  }
  // Goes through manager->level, so a figure must have been placed. The pointers belong to that
  // figure and are fetched again after a reload.
  std::vector<engine::LineRenderer*> DrawnLines() {
    std::vector<engine::LineRenderer*> out;
    for (auto& p : manager->level->paths) out.push_back(p.lineDraw.get());
    return out;
  }

  engine::App app;
  engine::Prefab prefab;
  engine::Ref<Shop> shop;
  engine::Ref<GameObject> panel;
  engine::Ref<OneLineManager> manager;
  const ShopCatalogue& catalogue = DefaultShopCatalogue();
};

// These are lower limits: other tests also look for LineSkin8 and expect nine line buttons, so
// removing a skin can break them while this test still passes.
TEST_F(ShopTest, CatalogueHasEnoughOfEveryKind) {
  EXPECT_GE(catalogue.lineSkins.size(), 8u);
  EXPECT_GE(catalogue.pencils.size(), 5u);
  EXPECT_GE(catalogue.backgrounds.size(), 6u);
  std::vector<std::string> materials;
  for (auto& s : catalogue.lineSkins) materials.push_back(s.material.name);
  for (const char* m : {"plain", "dashed", "dotted", "glow", "rainbow"})
    EXPECT_NE(std::find(materials.begin(), materials.end(), m), materials.end()) << m;
}

TEST_F(ShopTest, BuilderFillsTheShopFromTheCatalogue) {
  Load();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->shopePanel.get(), panel.get());
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_EQ(shop->allSelection.size(), 3u);
  EXPECT_EQ(shop->allSelectionbtn.size(), 3u);
  EXPECT_EQ(shop->levelLineGradient.size(), catalogue.lineSkins.size());
  EXPECT_EQ(shop->lineTexture[7], catalogue.lineSkins[7].material);
  EXPECT_EQ(shop->pencileSprite.size(), catalogue.pencils.size());
  EXPECT_EQ(shop->bg.size(), catalogue.backgrounds.size());
  for (const char* name :
       {"ShopButton", "ShopCloseButton", "ShopTab0", "ShopTab1", "ShopTab2", "LineSkin8", "Pencil5", "Background5"})
    EXPECT_NE(app.Find(name, true), nullptr) << name;
  // The pop-up numbers used throughout are 0 for line skins, 1 for pencils and 2 for backgrounds.
  EXPECT_EQ(shop->ItemButtons(0).size(), catalogue.lineSkins.size());
  EXPECT_EQ(shop->ItemButtons(1).size(), catalogue.pencils.size());
  EXPECT_EQ(shop->ItemButtons(2).size(), catalogue.backgrounds.size());
  // Backgrounds sit in a scrolling list's content.
  EXPECT_EQ(Item("Background0")->transform()->parent()->gameObject()->name, "ShopScrollContent");
  // Authored markings: the default line, no pencil, and the background the scene shows.
  EXPECT_EQ(MarkedItems("LineSkin", 9), std::vector<int>{0});
  EXPECT_EQ(MarkedItems("Pencil", 6), std::vector<int>{0});
  EXPECT_EQ(MarkedItems("Background", 6), std::vector<int>{0});
}

TEST_F(ShopTest, FreshInstallationRestoresNothing) {
  Load();
  // The figure is in place after 0.1 s and a restore would come at 0.2 s, so the looks noted here
  // are the template's own. At 0.5 s they must be unchanged and no key written.
  Run(0.1f);
  ASSERT_TRUE(manager->level);
  std::vector<engine::Material> own;
  std::vector<engine::Gradient> ownGradients;
  for (auto* line : DrawnLines()) own.push_back(line->material), ownGradients.push_back(line->colorGradient);
  Run(0.4f);
  EXPECT_FALSE(manager->isShopLineColor);
  EXPECT_FALSE(manager->isHand);
  EXPECT_EQ(shop->pencileImg->sprite.name, "pencil_authored");
  auto lines = DrawnLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->material, own[i]);
    EXPECT_EQ(lines[i]->colorGradient, ownGradients[i]);
  }
  EXPECT_EQ(MarkedItems("LineSkin", 9), std::vector<int>{0});
  EXPECT_EQ(MarkedItems("Pencil", 6), std::vector<int>{0});
  EXPECT_FALSE(Prefs::HasKey("LineColorShop"));
  EXPECT_FALSE(Prefs::HasKey("IsHand"));
}

// What each pick stores; "-" for a key that is not written.
TEST_F(ShopTest, PicksStoreTheirKeys) {
  struct Case {
    const char* name;
    std::function<void(Shop&)> picks;
    int line, pencil, isHand;  // -1: absent
  };
  // Line skin 0 is stored as a 0, while pencil 0 sets IsHand to 0 and leaves the earlier Pencil
  // value 2 in place. A background pick writes none of these three keys.
  const Case cases[] = {
      {"line skin 3", [](Shop& s) { s.SelectLineBtn(3); }, 3, -1, -1},
      {"line skin 0 after 3", [](Shop& s) { s.SelectLineBtn(3), s.SelectLineBtn(0); }, 0, -1, -1},
      {"pencil 2", [](Shop& s) { s.SelectPencileBtn(2); }, -1, 2, 1},
      {"pencil 0 after pencil 2", [](Shop& s) { s.SelectPencileBtn(2), s.SelectPencileBtn(0); }, -1, 2, 0},
      {"background 3", [](Shop& s) { s.SelectBGBtn(3); }, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives a scene load, so a Pencil value from one case would otherwise show up in
    // the next.
    Prefs::DeleteAll();
    Load();
    Run(0.3f);
    c.picks(*shop);
    auto stored = [](const char* key) { return Prefs::HasKey(key) ? Prefs::GetInt(key) : -1; };
    EXPECT_EQ(stored("LineColorShop"), c.line);
    EXPECT_EQ(stored("Pencil"), c.pencil);
    EXPECT_EQ(stored("IsHand"), c.isHand);
  }
}

// A pick, a reload of the play scene, and what the start-up restore shows 0.2 s after the load.
TEST_F(ShopTest, ChoicesComeBackAfterAReload) {
  struct Case {
    const char* name;
    std::function<void(Shop&)> picks;
    int line;    // the skin on the figure after the reload; 0: the template's own look
    int pencil;  // the pencil shown; 0: none restored
    std::vector<int> lineMarks, pencilMarks;
  };
  // Skin 0 and pencil 0 mean that nothing is put back: the figure keeps its template look and the
  // pencil its authored sprite, yet item 0 is the one marked.
  const Case cases[] = {
      {"line skin 3", [](Shop& s) { s.SelectLineBtn(3); }, 3, 0, {3}, {0}},
      {"line skin 0 after 3", [](Shop& s) { s.SelectLineBtn(3), s.SelectLineBtn(0); }, 0, 0, {0}, {0}},
      {"pencil 2", [](Shop& s) { s.SelectPencileBtn(2); }, 0, 2, {0}, {2}},
      {"pencil 0 after pencil 2", [](Shop& s) { s.SelectPencileBtn(2), s.SelectPencileBtn(0); }, 0, 0, {0}, {0}},
      {"rainbow and quill", [](Shop& s) { s.SelectLineBtn(7), s.SelectPencileBtn(4); }, 7, 4, {7}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    Load();
    Run(0.3f);
    c.picks(*shop);
    // After the frame that ends with the load, 0.1 s (6 frames) and then 0.15 s (9 frames) bracket
    // the restore at 0.2 s: the first group of checks looks before it, the second at 0.25 s.
    app.LoadScene(1);
    app.Step(kFrame);  // the load happens at the end of this frame
    manager = OneLineManager::inst;
    ASSERT_TRUE(shop);
    Run(0.1f);
    ASSERT_TRUE(manager->level);
    std::vector<engine::Material> own;
    for (auto* line : DrawnLines()) own.push_back(line->material);
    EXPECT_FALSE(manager->isShopLineColor);  // not before the restore
    EXPECT_FALSE(manager->isHand);
    Run(0.15f);  // 0.2 s after the load has passed
    EXPECT_EQ(manager->isShopLineColor, c.line != 0);
    auto lines = DrawnLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (c.line == 0) {
        EXPECT_EQ(lines[i]->material, own[i]);
      } else {
        EXPECT_EQ(lines[i]->material, catalogue.lineSkins[size_t(c.line)].material);
        EXPECT_EQ(lines[i]->colorGradient, catalogue.lineSkins[size_t(c.line)].gradient);
      }
    }
    EXPECT_EQ(manager->isHand, c.pencil != 0);
    EXPECT_EQ(shop->pencileImg->sprite.name,
              c.pencil != 0 ? catalogue.pencils[size_t(c.pencil)].sprite.name : std::string("pencil_authored"));
    EXPECT_EQ(MarkedItems("LineSkin", 9), c.lineMarks);
    EXPECT_EQ(MarkedItems("Pencil", 6), c.pencilMarks);
  }
}

// Picking skin 0 paints the catalogue's first skin on the figure right away, although it clears
// the flag; after a reload the same choice leaves the template's look alone. Skin 5 goes first so
// that the change can be seen.
TEST_F(ShopTest, DefaultSkinAppliesAtOnceAndClearsTheFlag) {
  Load();
  Run(0.3f);
  shop->SelectLineBtn(5);
  EXPECT_TRUE(manager->isShopLineColor);
  for (auto* line : DrawnLines()) EXPECT_EQ(line->material, catalogue.lineSkins[5].material);
  shop->SelectLineBtn(0);
  EXPECT_FALSE(manager->isShopLineColor);
  for (auto* line : DrawnLines()) {
    EXPECT_EQ(line->material, catalogue.lineSkins[0].material);
    EXPECT_EQ(line->colorGradient, catalogue.lineSkins[0].gradient);
  }
}

// After one frame the manager has no figure yet, so the pick has no lines to paint. It must still
// reach the store and the markings.
TEST_F(ShopTest, WithoutAFigureTheSkinIsStillStoredAndMarked) {
  Load();
  app.Step(kFrame);  // before the manager places the figure
  ASSERT_FALSE(manager->level);
  shop->SelectLineBtn(2);
  EXPECT_EQ(Prefs::GetInt("LineColorShop"), 2);
  EXPECT_EQ(MarkedItems("LineSkin", 9), std::vector<int>{2});
}

TEST_F(ShopTest, BackgroundPicksShowOrHide) {
  struct Case {
    int index;
    bool shown;
    std::vector<int> marks;
  };
  // -1 stands for no background: the image is hidden and no item stays marked. The sprite is
  // compared for shown cases alone, since -1 turned into size_t would index far outside the
  // catalogue.
  for (const Case& c : {Case{3, true, {3}}, Case{-1, false, {}}, Case{5, true, {5}}}) {
    SCOPED_TRACE(c.index);
    Load();
    Run(0.3f);
    shop->SelectPopeBtn(2);
    shop->SelectBGBtn(c.index);
    EXPECT_EQ(shop->bgimg->gameObject()->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(shop->bgimg->sprite, catalogue.backgrounds[size_t(c.index)].sprite);
    }
    EXPECT_EQ(MarkedItems("Background", 6), c.marks);
  }
}

// Locked buttons take no item position; an unlocked one whose lock object is off is not collected.
TEST_F(ShopTest, LockedButtonsAreLeftOutOfTheItemPositions) {
  struct Case {
    const char* name;
    std::vector<const char*> locked;
    std::vector<const char*> switchedOff;
    int pick;
    size_t items;
    const char* expectMarked;
  };
  // A pick is a position among the collected buttons. With LineSkin1 locked these are 0, 2, 3 and
  // so on, so position 2 is LineSkin3; with 0 and 2 locked they begin 1, 3, 4, so it is LineSkin4.
  // A lock behind the pick shifts nothing.
  const Case cases[] = {
      {"no lock", {}, {}, 2, 9, "LineSkin2"},
      {"one lock before the pick", {"LineSkin1"}, {}, 2, 8, "LineSkin3"},
      {"two locks", {"LineSkin0", "LineSkin2"}, {}, 2, 7, "LineSkin4"},
      {"a lock after the pick", {"LineSkin6"}, {}, 2, 8, "LineSkin2"},
      {"lock switched off once unlocked", {"LineSkin1"}, {"LineSkin1"}, 2, 8, "LineSkin3"},
      {"plain button switched off", {}, {"LineSkin0"}, 0, 8, "LineSkin1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    Run(0.3f);
    for (const char* name : c.locked) Item(name)->AddComponent<RewardedVideoAdCaller>();
    for (const char* name : c.switchedOff) Item(name)->SetActive(false);
    // The panel has not been opened here, yet the first case counts nine buttons, so the
    // collection goes by a button's own active flag and not by whether it can be seen.
    EXPECT_EQ(shop->ItemButtons(0).size(), c.items);
    shop->SelectLineBtn(c.pick);
    EXPECT_TRUE(Marked(c.expectMarked));
    // Among the items, only the pick is marked; a locked button keeps whatever it showed.
    int marked = 0;
    for (engine::Button* b : shop->ItemButtons(0)) marked += Marked(b->gameObject()->name) ? 1 : 0;
    EXPECT_EQ(marked, 1);
  }
}

TEST_F(ShopTest, TabsSwitchPopUpsAndSprites) {
  Load();
  Run(0.3f);
  Tap("ShopButton");
  ASSERT_TRUE(panel->activeSelf());
  Tap("ShopTab1");
  EXPECT_EQ(shop->selectPopUp, 1);
  EXPECT_FALSE(shop->allSelection[0]->activeSelf());
  EXPECT_TRUE(shop->allSelection[1]->activeSelf());
  EXPECT_FALSE(shop->allSelection[2]->activeSelf());
  for (int i = 0; i < 3; ++i) {
    auto sprite = shop->allSelectionbtn[size_t(i)]->gameObject()->GetComponent<engine::Image>()->sprite;
    EXPECT_EQ(sprite, i == 1 ? shop->selectBtnSprite[1] : shop->unSelectBtnSprite[size_t(i)]) << i;
  }
  Tap("Pencil2");  // an item button of the open pop-up calls its pick (pencil 3 is behind a video)
  EXPECT_TRUE(manager->isHand);
  EXPECT_EQ(MarkedItems("Pencil", 6), std::vector<int>{2});
}

// The pulse shrinks a tab to 0.95 in 0.1 s and then returns it to 1. A second press must drop the
// running pulse and begin from the scale reached so far, without a jump back to 1.
TEST_F(ShopTest, TabPressPulsesAndRestartsFromTheCurrentScale) {
  Load();
  Run(0.3f);
  Tap("ShopButton");
  Run(1.5f);
  engine::Transform* tab = app.Find("ShopTab2")->transform();
  Tap("ShopTab2");  // the click fires in the second frame
  Run(0.1f);
  EXPECT_NEAR(tab->localScale.x, 0.95f, 0.01f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(tab->localScale.x, 1);

  Tap("ShopTab2");
  Run(0.05f);
  float mid = tab->localScale.x;
  EXPECT_LT(mid, 0.99f);
  EXPECT_GT(mid, 0.95f);
  Tap("ShopTab2");  // again while the pulse runs: killed and started over
  float afterRestart = tab->localScale.x;
  EXPECT_LE(afterRestart, mid);
  // Steps are whole frames, so 0.09 s becomes 6 frames or 0.1 s. Had the old pulse gone on, it
  // would be about 0.18 s old here and on its way back to 1.
  Run(0.09f);
  EXPECT_NEAR(tab->localScale.x, 0.95f, 0.01f);  // a fresh 0.1 s shrink, not the old one's return
  Run(0.3f);
  EXPECT_FLOAT_EQ(tab->localScale.x, 1);
}

// The pulse belongs to pressing the button; SelectPopeBtn alone switches the pop-up and leaves the
// tab's scale untouched.
TEST_F(ShopTest, TabFromCodeHasNoPulseButSwitches) {
  Load();
  Run(0.3f);
  panel->SetActive(true);
  shop->SelectPopeBtn(2);
  Run(0.2f);
  EXPECT_EQ(app.Find("ShopTab2")->transform()->localScale, (Vector3{1, 1, 1}));
  EXPECT_TRUE(shop->allSelection[2]->activeSelf());
}

TEST_F(ShopTest, ClosingSlidesTheBodyOutThenHidesThePanel) {
  Load();
  Run(0.3f);
  Tap("ShopButton");
  Run(1.0f);
  engine::Transform* body = panel->transform()->GetChild(0);
  ASSERT_EQ(body->gameObject()->name, "ShopBody");
  EXPECT_NEAR(body->localPosition.x, 0, 1e-3f);
  Tap("ShopCloseButton");
  // Half a second (its first frame is the tap's), in and out with a back swing: first a little to the
  // right, half-way at the half, past -900 before it settles there.
  float most = 0, least = 0, atHalf = 0;
  // The tap's second frame was frame 1, so the loop starts at 2, frame 15 is half-way and frame 30
  // completes 0.5 s. At frame 30 the panel may already be hidden, so the check for an open panel
  // stops one frame earlier.
  for (int frame = 2; frame <= 30; ++frame) {
    Run(kFrame);
    most = std::max(most, body->localPosition.x);
    least = std::min(least, body->localPosition.x);
    if (frame == 15) atHalf = body->localPosition.x;
    if (frame < 30) {
      EXPECT_TRUE(panel->activeSelf()) << "frame " << frame;
    }
  }
  EXPECT_GT(most, 50.0f) << "the back swing";
  EXPECT_LT(least, -950.0f) << "the overshoot";
  EXPECT_NEAR(atHalf, -450.0f, 10.0f);
  Run(0.05f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(body->localPosition.x, -900);
  // Opening again brings the body back into view.
  Tap("ShopButton");
  Run(1.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_NEAR(body->localPosition.x, 0, 1e-3f);
}

// IsFirst counts the showings that played the pop-in and stops at 2; after that a pop-up appears
// with its scales as they are.
TEST_F(ShopTest, PopInPlaysOnTheFirstTwoShowingsOnly) {
  Load();
  Run(0.3f);
  auto popUpElements = [&](int p) {
    std::vector<engine::Transform*> out;
    for (auto* r : shop->allSelection[size_t(p)]->GetComponentsInChildren<engine::RectTransform>(true))
      out.push_back(r->transform());
    return out;
  };
  // First showing: pop-up 0, its items authored small so that the pop-in is seen.
  EXPECT_LT(Item("LineSkin0")->transform()->localScale.x, 1);
  Tap("ShopButton");
  EXPECT_EQ(Prefs::GetInt("IsFirst"), 1);
  auto first = popUpElements(0);
  // One after another: never a later element done before an earlier one, and each one that moves
  // done in a later frame than the one before it (not all started at once).
  std::vector<int> doneAt(first.size(), -1);
  std::vector<bool> moves(first.size());
  // The pop-in ends at (1, 1, 0), so an element that already has this scale, z included, has
  // nothing to do and is left out of the strict ordering below.
  for (size_t i = 0; i < first.size(); ++i) moves[i] = first[i]->localScale != Vector3{1, 1, 0};
  for (int frame = 0; frame < 200; ++frame) {
    app.Step(kFrame);
    bool laterDone = false;
    // Walks from the last element to the first, remembering whether a later one was done: if
    // element 3 is finished while element 2 is not, the check fails at k = 2.
    for (size_t k = first.size(); k-- > 0;) {
      bool done = first[k]->localScale == Vector3{1, 1, 0};
      if (done && doneAt[k] < 0) doneAt[k] = frame;
      EXPECT_FALSE(laterDone && !done) << "frame " << frame;
      laterDone = laterDone || done;
    }
  }
  for (auto* t : first) EXPECT_EQ(t->localScale, (Vector3{1, 1, 0}));
  int moving = 0, previous = -1;
  for (size_t i = 0; i < first.size(); ++i) {
    if (!moves[i]) continue;
    ++moving;
    // Two moving elements that finish in the same frame fail here, and so does one that never
    // finished, because its -1 is not above previous.
    EXPECT_GT(doneAt[i], previous) << "element " << i << " finished with the one before it";
    previous = doneAt[i];
  }
  EXPECT_GE(moving, 3) << "enough elements pop in to see the order";

  Tap("ShopTab1");
  EXPECT_EQ(Prefs::GetInt("IsFirst"), 2);
  Run(4);
  for (auto* t : popUpElements(1)) EXPECT_EQ(t->localScale, (Vector3{1, 1, 0}));

  // Third showing: nothing moves.
  Item("Background2")->transform()->localScale = {0.5f, 0.5f, 1};
  Tap("ShopTab2");
  Run(2);
  EXPECT_EQ(Prefs::GetInt("IsFirst"), 2);
  EXPECT_EQ(Item("Background2")->transform()->localScale, (Vector3{0.5f, 0.5f, 1}));
}

TEST_F(ShopTest, PopInNestingFollowsTheOpenPopUp) {
  Load();
  Run(0.3f);
  panel->SetActive(true);  // shows pop-up 0: first pop-in
  Run(3);
  // The showing above has raised the counter; back at 0 it is below the limit of two, so the
  // pop-in may run again.
  Prefs::SetInt("IsFirst", 0);
  // With pop-up 2 open, the container of pop-up 1 is taken two levels down: the first item's
  // preview, and only it pops in.
  shop->selectPopUp = 2;
  Item("Pencil0Preview")->transform()->localScale = {0.5f, 0.5f, 1};
  Item("Pencil1")->transform()->localScale = {0.5f, 0.5f, 1};
  shop->ScaleChildrenWithDelay(1);
  Run(2);
  EXPECT_EQ(Item("Pencil0Preview")->transform()->localScale, (Vector3{1, 1, 0}));
  // Pencil1 lies outside the first item, whose contents are the ones scaled here, so it must keep
  // the 0.5 it was given.
  EXPECT_EQ(Item("Pencil1")->transform()->localScale, (Vector3{0.5f, 0.5f, 1}));
}

}  // namespace
