#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/OneLineLevel.hpp"
#include "engine/EventSystem.hpp"
#include "engine/UI.hpp"
#include "flow/BoardLayout.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;
using engine::Json;

// What a player meets on every phone shape: each control of each screen takes the tap meant for it
// (no ad, control or dialog lies over it), and no corner of any shipped figure lies under a control,
// the level card or an ad.
namespace {

struct Shape {
  const char* name;
  engine::Vector2 size;
};
// The four shapes players meet most, and the tallest the layout is made for.
const Shape kShapes[] = {{"3:4", {1080, 1440}},
                         {"9:16", {1080, 1920}},
                         {"9:19.5", {1080, 2340}},
                         {"9:20", {1080, 2400}},
                         {"9:21", {1080, 2520}}};

std::string HintStroke(const LevelFile& level) {
  Json pts = Json::array();
  for (auto p : level.hint->Route(level.useSpline)) pts.push_back({p.x, p.y});
  return Json{{"stroke", pts}, {"spacing", 0.1}}.dump();
}

std::set<std::string> ControlsUnder(GameHarness& h, const std::string& root) {
  std::set<std::string> names;
  if (engine::GameObject* go = h.app.Find(root))
    for (engine::Button* b : go->GetComponentsInChildren<engine::Button>()) names.insert(b->gameObject()->name);
  return names;
}

std::vector<std::string> OnScreenAds(GameHarness& h) {
  return h.State()["ads"]["onScreen"].get<std::vector<std::string>>();
}

bool AnyAd(GameHarness& h, const std::string& prefix) {
  auto ads = OnScreenAds(h);
  return std::any_of(ads.begin(), ads.end(), [&](const std::string& a) { return a.rfind(prefix, 0) == 0; });
}

// Every control of the screen on top (the one under `root`) is listed, lies on the screen and is
// reached by a tap at its middle.
void ExpectReachable(GameHarness& h, const std::string& root, const std::string& where) {
  const std::set<std::string> wanted = ControlsUnder(h, root);
  ASSERT_FALSE(wanted.empty()) << where << ": no controls under " << root;
  const Json ui = h.State()["ui"];
  const engine::Vector2 screen = h.app.screenSize();
  std::set<std::string> listed;
  for (const Json& c : ui) {
    const std::string name = c["name"];
    if (!wanted.count(name)) continue;
    listed.insert(name);
    if (!c["reachable"].get<bool>()) {
      // A locked shop item is covered by its own lock, the control that unlocks it.
      engine::GameObject* go = h.app.Find(name);
      auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
      engine::Button* taken = rt ? h.app.eventSystem().ButtonAt(rt->ScreenRect().center()) : nullptr;
      bool ownLock = taken && taken->gameObject() != go && taken->transform()->parent() == go->transform() &&
                     taken->gameObject()->name == "Lock" + name;
      EXPECT_TRUE(ownLock) << where << ": " << name << " is covered";
    }
    const Json& r = c["rect"];
    EXPECT_GE(r[0].get<float>(), -0.5f) << where << ": " << name;
    EXPECT_GE(r[1].get<float>(), -0.5f) << where << ": " << name;
    EXPECT_LE(r[2].get<float>(), screen.x + 0.5f) << where << ": " << name;
    EXPECT_LE(r[3].get<float>(), screen.y + 0.5f) << where << ": " << name;
  }
  EXPECT_EQ(listed, wanted) << where << ": every shown control of " << root << " is in the state";
}

engine::Rect ScreenRectOf(engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->ScreenRect(); }

// The billboard as the camera films it, in screen pixels.
engine::Rect BillboardRect(GameHarness& h) {
  engine::GameObject* billboard = h.app.Find("InGameAd");
  engine::Camera* cam = h.app.mainCamera();
  if (!billboard || !cam) return {};
  auto* sprite = billboard->GetComponent<engine::SpriteRenderer>();
  engine::Vector2 c = cam->WorldToScreenPoint(billboard->transform()->position()).xy();
  engine::Vector2 half = sprite->size * (cam->PixelsPerUnit() / 2);
  return {c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y};
}

// No two of the play screen's controls overlap, and none overlaps an ad: the banner strip, the
// banner itself or the in-game billboard.
void ExpectNoOverlaps(GameHarness& h, const std::string& where) {
  std::vector<std::pair<std::string, engine::Rect>> things;
  for (engine::Button* b : h.app.Find("UiPanel")->GetComponentsInChildren<engine::Button>())
    things.push_back({b->gameObject()->name, ScreenRectOf(b->gameObject())});
  for (const char* ad : {"BannerDummy", "AdBanner1", "AdBanner2"})
    if (engine::GameObject* go = h.app.Find(ad)) things.push_back({ad, ScreenRectOf(go)});
  if (h.app.Find("InGameAd")) things.push_back({"InGameAd", BillboardRect(h)});
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t j = i + 1; j < things.size(); ++j) {
      const bool bothAds = things[i].first.rfind("Ad", 0) == 0 && things[j].first.rfind("Ad", 0) == 0;
      const bool stripUnderBanner =
          (things[i].first == "BannerDummy") != (things[j].first == "BannerDummy") &&
          (things[i].first.rfind("AdBanner", 0) == 0 || things[j].first.rfind("AdBanner", 0) == 0);
      if (bothAds || stripUnderBanner) continue;  // the banner lies on the strip that keeps its place
      EXPECT_FALSE(things[i].second.Overlaps(things[j].second))
          << where << ": " << things[i].first << " overlaps " << things[j].first;
    }
}

class ScreenLayout : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override { h.app.SetScreenSize(GetParam().size); }
  std::string Where(const char* screen) const { return std::string(GetParam().name) + " " + screen; }
  GameHarness h;
};

TEST_P(ScreenLayout, EveryControlOfEveryScreenTakesItsTap) {
  ASSERT_TRUE(h.game);
  // Level 1 completed: the complete panel with the large banner, neither prompt nor interstitial.
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1, "RateGame": 1}}, {"wait": 0.2}, {"press": "ReplayButton"},
                      {"wait": 1.5}])"),
            "");
  ExpectReachable(h, "UiPanel", Where("play"));
  ExpectNoOverlaps(h, Where("play"));
  ASSERT_EQ(h.Run("[" + HintStroke(*h.game->levels()[0].figure) + R"(, {"wait": 2.5}])"), "");
  ASSERT_TRUE(h.Active("CompletePanel"));
  EXPECT_TRUE(AnyAd(h, "mrec:")) << "the large banner shows with the panel";
  ExpectReachable(h, "CompletePanel", Where("complete panel"));

  // The settings by Escape over the complete panel: the banner steps aside until they close.
  ASSERT_EQ(h.Run(R"([{"key": "Escape"}, {"wait": 0.5}])"), "");
  ASSERT_TRUE(h.Active("SettingsPanel"));
  EXPECT_FALSE(AnyAd(h, "mrec:")) << "no ad over the settings";
  ExpectReachable(h, "SettingsPanel", Where("settings over the complete panel"));
  ASSERT_EQ(h.Run(R"([{"press": "ResetProgressButton"}, {"wait": 0.5}])"), "");
  ASSERT_TRUE(h.Active("ResetConfirmPanel"));
  ExpectReachable(h, "ResetConfirmPanel", Where("reset confirmation"));
  ASSERT_EQ(h.Run(R"([{"key": "Escape"}, {"key": "Escape"}, {"wait": 0.2}])"), "");
  EXPECT_FALSE(h.Active("ResetConfirmPanel"));
  EXPECT_FALSE(h.Active("SettingsPanel"));
  EXPECT_TRUE(AnyAd(h, "mrec:")) << "the banner is back once the dialogs are closed";

  // The shop, tab by tab, from the play screen.
  ASSERT_EQ(h.Run(R"([{"press": "CompleteReplayButton"}, {"wait": 0.5}, {"press": "ShopButton"}, {"wait": 0.8}])"), "");
  for (const char* tab : {"ShopTab0", "ShopTab1", "ShopTab2"}) {
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + tab + R"("}, {"wait": 0.6}])"), "");
    ExpectReachable(h, "ShopPanel", Where(tab));
  }
}

TEST(ScreenLayoutConsent, TheConsentFormTakesItsTapsOnEveryShape) {
  for (const Shape& shape : kShapes) {
    GameHarness asks(1, {}, GameHarness::Consent(std::nullopt));
    ASSERT_TRUE(asks.game);
    asks.app.SetScreenSize(shape.size);
    ASSERT_EQ(asks.Run(R"([{"wait": 1.0}])"), "");
    ASSERT_TRUE(asks.Active("ConsentDialog")) << shape.name;
    ExpectReachable(asks, "ConsentDialog", std::string(shape.name) + " consent form");
  }
}

TEST_P(ScreenLayout, TheReviewPromptOfLevelTwoClosesByItsButtonWithAdsFilling) {
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1, "OneLineLevel": 1, "OneLineLevelNumber": 2}},
                      {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 1.5}])"),
            "");
  ASSERT_EQ(h.Run("[" + HintStroke(*h.game->levels()[1].figure) + R"(, {"wait": 2.5}])"), "");
  ASSERT_TRUE(h.Active("ReviewPrompt"));
  EXPECT_FALSE(AnyAd(h, "mrec:")) << "no ad over the review prompt";
  ExpectReachable(h, "ReviewPrompt", Where("review prompt"));
  ASSERT_EQ(h.Run(R"([{"press": "ReviewCloseButton"}, {"wait": 0.5}])"), "");
  EXPECT_FALSE(h.Active("ReviewPrompt")) << "closed by its button";
  EXPECT_TRUE(AnyAd(h, "mrec:")) << "the large banner shows once the prompt is closed";
  ExpectReachable(h, "CompletePanel", Where("complete panel after the prompt"));
  ASSERT_EQ(h.Run(R"([{"press": "ContinueButton"}, {"wait": 0.5}])"), "");
  EXPECT_EQ(h.Pref("OneLineLevel"), 2) << "the game goes on";
}

// Whatever catalogue ships: each figure's corners, with their dots, stay clear of every control,
// the level card and the ads, and the authored view stays whole.
TEST_P(ScreenLayout, NoShippedCornerLiesUnderAControlOrAnAd) {
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1, "RateGame": 1}}, {"wait": 1.5}])"), "");
  const float height = h.app.screenSize().y;
  auto pixels = [&](engine::GameObject* go) {
    engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
    return r;
  };
  for (size_t i = 0; i < h.game->levels().size(); ++i) {
    engine::Prefs::SetInt("OneLineLevel", int(i));
    h.app.LoadScene(1);
    ASSERT_TRUE(h.Settle());
    ASSERT_EQ(h.Run(R"([{"frames": 2}])"), "");
    OneLineManager* m = OneLineManager::inst.get();
    ASSERT_TRUE(m && m->level);
    engine::Camera* cam = h.app.mainCamera();
    std::vector<engine::Rect> covers;
    const Json state = h.State();
    for (const Json& c : state["ui"]) {
      const Json& r = c["rect"];
      covers.push_back({r[0].get<float>(), height - r[3].get<float>(), r[2].get<float>() - r[0].get<float>(),
                        r[3].get<float>() - r[1].get<float>()});
    }
    for (const char* name : {"TopBarCard", "LevelText", "BannerDummy", "AdBanner1", "AdBanner2"})
      if (engine::GameObject* go = h.app.Find(name)) covers.push_back(pixels(go));
    if (h.app.Find("InGameAd")) covers.push_back(BillboardRect(h));
    // The outcome marks, shown or not, lie off the corners too.
    for (const char* name : {"Tick", "Cross", "CompleteMark", "FailMark"})
      if (engine::GameObject* go = h.app.Find(name, true)) covers.push_back(pixels(go));
    const std::vector<engine::Vector3> circles = BoardLayout::CornerCircles(*m->level, *cam);
    ASSERT_EQ(circles.size(), state["figure"]["screenCorners"].size());
    for (size_t k = 0; k < circles.size(); ++k) {
      const engine::Vector3 c = circles[k];
      EXPECT_TRUE(c.x - c.z >= 0 && c.x + c.z <= h.app.screenSize().x && c.y - c.z >= 0 && c.y + c.z <= height)
          << GetParam().name << " level " << i + 1 << " corner " << k << " off the screen";
      for (const engine::Rect& r : covers) {
        float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.width)});
        float dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.height)});
        EXPECT_GT(dx * dx + dy * dy, c.z * c.z)
            << GetParam().name << " level " << i + 1 << " corner " << k << " lies under a control or an ad";
      }
    }
    // The authored view (2 camera sizes tall, 9:16 of that wide) fits on the screen.
    const float view = 2 * m->level->cameraSize * cam->PixelsPerUnit();
    EXPECT_LE(view, height + 0.5f) << GetParam().name << " level " << i + 1;
    EXPECT_LE(view * 9 / 16, h.app.screenSize().x + 0.5f) << GetParam().name << " level " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           std::string n = i.param.name;
                           std::replace(n.begin(), n.end(), ':', 'x');
                           std::replace(n.begin(), n.end(), '.', '_');
                           return "Aspect" + n;
                         });

}  // namespace
