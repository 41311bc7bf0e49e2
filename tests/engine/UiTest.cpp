/*
 * Checks the UI layer in three stages: where elements land on screen, which of them a point hits,
 * and which button a touch clicks. The fixture builds one app with a root canvas, and helpers hang
 * elements under it, so a test describes only what differs from the default element. Layout and
 * raycast tests query the result straight after building it, while click tests must put touches
 * into the app's input and then step a frame before reading anything. Screen coordinates start at
 * the lower left with y pointing up, and expected rectangles are in screen pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

// The float literal matters: 1 / 60 in integers would be zero, and stepping would then advance no
// time.
constexpr float kFrame = 1 / 60.f;
// Tolerance in pixels, there to absorb float rounding from scale factors such as 0.5625.
constexpr float kTol = 1e-3f;

// Compares field by field with non-fatal checks, so one failure reports each wrong component by
// name instead of stopping at the first.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << "x";
  EXPECT_NEAR(actual.y, expected.y, kTol) << "y";
  EXPECT_NEAR(actual.width, expected.width, kTol) << "width";
  EXPECT_NEAR(actual.height, expected.height, kTol) << "height";
}

// Shared fixture. The app is declared before the canvas pointer and is already built when the
// constructor body creates the root canvas in it. The helpers hand back raw pointers that a test
// uses but does not delete.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Debug::SetQuiet(true);
    canvas = MakeCanvas("Canvas", 0);
  }
  // Makes a root object, with no parent, that holds both the canvas and its rectangle. A higher
  // order puts the whole canvas in front of those with lower orders.
  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = app.CreateGameObject(name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    go->AddComponent<RectTransform>();
    return go;
  }
  // Applies the optional setup after the rectangle component exists. An omitted setup is an empty
  // function, which must be tested before the call because invoking it would throw; the element
  // then keeps its centred 100x100 default.
  RectTransform* MakeRect(const std::string& name, GameObject* parent,
                          const std::function<void(RectTransform&)>& set = {}) {
    GameObject* go = app.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    if (set) set(*rt);
    return rt;
  }
  // Builds on MakeRect, so the setup has already run by the time the image is added; the setup can
  // change only the rectangle and its transform, not the image.
  Image* MakeImage(const std::string& name, GameObject* parent, const std::function<void(RectTransform&)>& set = {}) {
    return MakeRect(name, parent, set)->gameObject()->AddComponent<Image>();
  }
  App app;
  GameObject* canvas;
};

// ---- layout ----

struct Layout {
  const char* name;
  Vector2 screen;
  std::function<void(RectTransform&)> set;
  Rect expected;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure output
// instead of a dump of its bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class LayoutTest : public UiTest, public ::testing::WithParamInterface<Layout> {};

// The screen is resized after the fixture has built the canvas, so each row also requires the
// layout to follow the current screen and not the one at construction.
TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotSizeAndScale) {
  app.SetScreenSize(GetParam().screen);
  auto* rt = MakeRect("element", canvas, GetParam().set);
  ExpectRect(rt->ScreenRect(), GetParam().expected);
}

// Equal to the canvas reference size, so the scale factor is 1 and canvas units are pixels in the
// rows that use it.
const Vector2 kPortrait{1080, 1920};

// The first row fixes the defaults: anchors and pivot at the centre and a size of 100x100 give x =
// 540 - 50 = 490 and y = 960 - 50 = 910. On other screens the scale is the smaller of width / 1080
// and height / 1920, so 540x960 gives 0.5 and the same element becomes 50x50 at (270 - 25, 480 -
// 25).
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        Layout{"CentredDefault", kPortrait, {}, {490, 910, 100, 100}},
        Layout{"CentredOffset",
               kPortrait,
               [](RectTransform& r) {
                 // The offset moves the pivot from the anchor, and negative y goes down: 490 + 100
                 // = 590 and 910 - 50 = 860.
                 r.SetAnchoredPosition({100, -50});
               },
               {590, 860, 100, 100}},
        Layout{"TopRightCorner",
               kPortrait,
               [](RectTransform& r) {
                 // With the pivot at the element's own top right, the offset is measured between
                 // corners: x = 1080 - 10 - 200 = 870 and y = 1920 - 20 - 100 = 1800.
                 r.SetAnchors({1, 1}, {1, 1});
                 r.pivot = {1, 1};
                 r.sizeDelta = {200, 100};
                 r.SetAnchoredPosition({-10, -20});
               },
               {870, 1800, 200, 100}},
        Layout{"Stretch", kPortrait, [](RectTransform& r) { r.Stretch(); }, {0, 0, 1080, 1920}},
        Layout{"StretchWithMargins",
               kPortrait,
               [](RectTransform& r) {
                 // When anchors are apart, sizeDelta is added to the anchored span instead of
                 // being the size. 1080 - 100 = 980 and 1920 - 200 = 1720, with the loss split
                 // evenly around the centred pivot into margins of 50 and 100.
                 r.Stretch();
                 r.sizeDelta = {-100, -200};
               },
               {50, 100, 980, 1720}},
        Layout{"BottomBar",
               kPortrait,
               [](RectTransform& r) {
                 // Mixes both modes: the x anchors are apart, so width is 1080 + 0, while the y
                 // anchors coincide, so height is the plain 300.
                 r.SetAnchors({0, 0}, {1, 0});
                 r.pivot = {0.5f, 0};
                 r.sizeDelta = {0, 300};
               },
               {0, 0, 1080, 300}},
        Layout{"ScaledAroundTheCentre",
               kPortrait,
               [](RectTransform& r) {
                 // Scale grows the rectangle around its pivot, here the centre (540, 960), so
                 // 200x200 starts at 540 - 100 = 440 and 960 - 100 = 860.
                 r.transform()->localScale = {2, 2, 1};
               },
               {440, 860, 200, 200}},
        Layout{"ScaledAroundALowerLeftPivot",
               kPortrait,
               [](RectTransform& r) {
                 // The pivot stays at (100, 100) under scaling, so only the far edges move: 100 *
                 // 2 = 200 wide and 100 * 0.5 = 50 high.
                 r.SetAnchors({0, 0}, {0, 0});
                 r.pivot = {0, 0};
                 r.SetAnchoredPosition({100, 100});
                 r.transform()->localScale = {2, 0.5f, 1};
               },
               {100, 100, 200, 50}},
        Layout{"HalfSizeScreenScalesTheCanvas", {540, 960}, {}, {245, 455, 50, 50}},
        Layout{"HalfSizeScreenStretch", {540, 960}, [](RectTransform& r) { r.Stretch(); }, {0, 0, 540, 960}},
        Layout{"SquareScreenLeftEdge",
               {1080, 1080},
               [](RectTransform& r) {
                 // Height is the limit here: 1080 / 1920 = 0.5625, so the default 100 units become
                 // 56.25 pixels. Half of that, 28.125, lies below the middle at 540.
                 r.SetAnchors({0, 0.5f}, {0, 0.5f});
                 r.pivot = {0, 0.5f};
               },
               {0, 540 - 28.125f, 56.25f, 56.25f}},
        Layout{"SquareScreenStretch", {1080, 1080}, [](RectTransform& r) { r.Stretch(); }, {0, 0, 1080, 1080}},
        Layout{"WideScreenRightEdge",
               {2160, 1920},
               [](RectTransform& r) {
                 // Width would allow a scale of 2 but height allows only 1, so the element stays
                 // 100 pixels and the canvas widens instead. The right edge is at 2160, hence x =
                 // 2060.
                 r.SetAnchors({1, 0.5f}, {1, 0.5f});
                 r.pivot = {1, 0.5f};
               },
               {2060, 910, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// A parent's scale shrinks what its children cover on screen but not the units they are laid out
// in. The panel is 880x1520 in its own units, drawn at half size as 440x760 around (540, 960),
// which starts at (320, 580).
TEST_F(UiTest, ChildrenLayOutInsideTheirScaledParent) {
  auto* panel = MakeRect("panel", canvas, [](RectTransform& r) {
    r.Stretch();
    r.sizeDelta = {-200, -400};
    r.transform()->localScale = {0.5f, 0.5f, 1};
  });
  ExpectRect(panel->ScreenRect(), {320, 580, 440, 760});
  // Pinned to the panel's top left: the panel's top is 580 + 760 = 1340, and the default 100 units
  // shrink to 50 pixels, so y = 1340 - 50 = 1290.
  auto* corner = MakeRect("corner", panel->gameObject(), [](RectTransform& r) {
    r.SetAnchors({0, 1}, {0, 1});
    r.pivot = {0, 1};
  });
  ExpectRect(corner->ScreenRect(), {320, 1290, 50, 50});
  auto* fill = MakeRect("fill", panel->gameObject(), [](RectTransform& r) { r.Stretch(); });
  ExpectRect(fill->ScreenRect(), panel->ScreenRect());
  // RectSize is in local units, before scale, and ScreenScale is the factor from those units to
  // pixels: 880 * 0.5 = 440.
  EXPECT_EQ(fill->RectSize(), (Vector2{880, 1520}));
  EXPECT_NEAR(fill->ScreenScale(), 0.5f, 1e-6f);
}

TEST_F(UiTest, CanvasSizeIsTheScreenInReferenceUnits) {
  auto* c = canvas->GetComponent<Canvas>();
  EXPECT_EQ(c->scaleFactor(), 1.0f);
  // Width is the limit, so the scale is 720 / 1080 and the height in canvas units grows to 1920 /
  // (2 / 3) = 2880.
  app.SetScreenSize({720, 1920});
  EXPECT_NEAR(c->scaleFactor(), 720.0f / 1080, 1e-6f);
  EXPECT_NEAR(c->canvasSize().x, 1080, kTol);
  EXPECT_NEAR(c->canvasSize().y, 2880, kTol);
}

// ---- raycast ----

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.gameObject->name);
  return out;
}

// Order is decided first by canvas sorting order, then by hierarchy: children lie over their
// parent and later siblings over earlier ones. The popup is made before everything on the root
// canvas, so it leads only through order 5.
TEST_F(UiTest, RaycastReturnsTheFrontMostFirst) {
  GameObject* overlay = MakeCanvas("Overlay", 5);
  MakeImage("popup", overlay, [](RectTransform& r) { r.sizeDelta = {400, 400}; });
  MakeImage("background", canvas, [](RectTransform& r) { r.Stretch(); });
  Image* panel = MakeImage("panel", canvas, [](RectTransform& r) { r.sizeDelta = {600, 600}; });
  MakeImage("icon", panel->gameObject());
  MakeImage("corner", canvas, [](RectTransform& r) {
    r.SetAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
  });

  EXPECT_EQ(Names(EventSystem::current()->RaycastAll({540, 960})),
            (std::vector<std::string>{"popup", "icon", "panel", "background"}));
  // The panel spans y 660 to 1260, but the popup ends at 1160 and the icon at 1010, so a point at
  // 1200 passes above both.
  EXPECT_EQ(Names(EventSystem::current()->RaycastAll({540, 1200})), (std::vector<std::string>{"panel", "background"}));
  EXPECT_EQ(Names(EventSystem::current()->RaycastAll({50, 50})), (std::vector<std::string>{"corner", "background"}));
  EXPECT_TRUE(EventSystem::current()->IsPointerOverUI({50, 50}));
  // Even the stretched background ends at the screen edge, so a negative x is over nothing.
  EXPECT_FALSE(EventSystem::current()->IsPointerOverUI({-5, 50}));
}

// A nested canvas must not be walked twice, once as a child and once as a canvas of its own. Its
// image therefore sits between the siblings around it, and the draw order has exactly three
// entries.
TEST_F(UiTest, ACanvasInsideAnotherIsHitOnceInItsHierarchyPlace) {
  MakeImage("under", canvas, [](RectTransform& r) { r.Stretch(); });
  GameObject* inner = MakeRect("inner", canvas, [](RectTransform& r) { r.Stretch(); })->gameObject();
  inner->AddComponent<Canvas>();
  MakeImage("nested", inner);
  MakeImage("over", canvas, [](RectTransform& r) { r.Stretch(); });
  EXPECT_EQ(Names(EventSystem::current()->RaycastAll({540, 960})),
            (std::vector<std::string>{"over", "nested", "under"}));
  EXPECT_EQ(EventSystem::current()->DrawOrder().size(), 3u);
}

// One way to take an element out of raycasts. The function receives the image two levels below the
// root canvas, so parent() is the panel and parent()->parent() is the canvas.
struct Hidden {
  const char* name;
  std::function<void(Image&)> hide;
};

void PrintTo(const Hidden& h, std::ostream* os) { *os << h.name; }

class RaycastIgnoresTest : public UiTest, public ::testing::WithParamInterface<Hidden> {};

TEST_P(RaycastIgnoresTest, ElementsThatCannotBeSeenOrHitAreIgnored) {
  GameObject* panel = MakeRect("panel", canvas, [](RectTransform& r) { r.Stretch(); })->gameObject();
  Image* target = MakeImage("target", panel);
  // Proves that the target is hit beforehand; otherwise the empty result below could come from a
  // misplaced element. The panel has no image and so adds no hit.
  ASSERT_EQ(EventSystem::current()->RaycastAll({540, 960}).size(), 1u);
  GetParam().hide(*target);
  EXPECT_TRUE(EventSystem::current()->RaycastAll({540, 960}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RaycastIgnoresTest,
    ::testing::Values(
        Hidden{"InactiveObject", [](Image& i) { i.gameObject()->SetActive(false); }},
        Hidden{"InactiveParent", [](Image& i) { i.transform()->parent()->gameObject()->SetActive(false); }},
        Hidden{"InactiveCanvas", [](Image& i) { i.transform()->parent()->parent()->gameObject()->SetActive(false); }},
        Hidden{"DisabledCanvas",
               [](Image& i) {
                 i.transform()->parent()->parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
               }},
        Hidden{"DisabledImage", [](Image& i) { i.SetEnabled(false); }},
        Hidden{"NotARaycastTarget", [](Image& i) { i.raycastTarget = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TextIsNotARaycastTargetByDefault) {
  MakeRect("label", canvas)->gameObject()->AddComponent<Text>()->text = "Level 1";
  EXPECT_TRUE(EventSystem::current()->RaycastAll({540, 960}).empty());
}

// ---- clicks ----

constexpr Vector2 kOnA{540, 960};   // button A: 200x200 in the middle
constexpr Vector2 kOnB{540, 1500};  // button B: 200x200 above it
// Inside both the 60x60 icon, which spans 510 to 570 by 930 to 990, and button A beneath it.
constexpr Vector2 kOnAIcon{520, 950};
constexpr Vector2 kAway{100, 100};

// Builds a touch for one frame. The finger number links the phases of one gesture across frames,
// so cases with several fingers must pass it.
Touch T(TouchPhase phase, Vector2 p, int finger = 0) { return Touch{finger, p, {}, phase}; }

// A script of input: each inner list holds the touches of one frame, in order. The optional hook
// changes button A after the fixture is built and before the first frame.
struct ClickCase {
  const char* name;
  std::vector<std::vector<Touch>> frames;
  int clicksA, clicksB;
  std::function<void(Button& a)> before = {};
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Adds two separate buttons and counts their clicks. The icon inside A has no button of its own,
// so a hit on it has to reach the parent.
class ClickTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {
 protected:
  ClickTest() {
    a = MakeButton("A", {0, 0});
    b = MakeButton("B", {0, 540});
    MakeImage("icon", a->gameObject(), [](RectTransform& r) { r.sizeDelta = {60, 60}; });
    a->onClick.AddListener([this] { ++clicksA; });
    b->onClick.AddListener([this] { ++clicksB; });
  }
  Button* MakeButton(const std::string& name, Vector2 pos) {
    Image* img = MakeImage(name, canvas, [pos](RectTransform& r) {
      r.sizeDelta = {200, 200};
      r.SetAnchoredPosition(pos);
    });
    return img->gameObject()->AddComponent<Button>();
  }
  Button* a;
  Button* b;
  int clicksA = 0, clicksB = 0;
};

// Each step replaces the touches of the frame before. The final empty frame gives a late or
// repeated click the chance to show up before the counts are compared.
TEST_P(ClickTest, AClickFiresWhenTheTouchEndsOverTheButtonItBeganOn) {
  if (GetParam().before) GetParam().before(*a);
  for (const auto& touches : GetParam().frames) {
    app.input().touches = touches;
    app.Step(kFrame);
  }
  app.input().touches.clear();
  app.Step(kFrame);
  EXPECT_EQ(clicksA, GetParam().clicksA);
  EXPECT_EQ(clicksB, GetParam().clicksB);
}

using TP = TouchPhase;

// A click needs the same finger to begin and end on the same button; what lies between does not
// matter, so leaving A and returning still counts. In FingersCrossed both buttons see a begin and
// an end, but from different fingers, so neither fires. A cancelled touch is forgotten, and an end
// that follows it does nothing. TapWithinOneFrame requires both phases in one list to be handled
// in order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::
        testing::Values(ClickCase{"Tap", {{T(TP::Began, kOnA)}, {T(TP::Stationary, kOnA)}, {T(TP::Ended, kOnA)}}, 1, 0},
                        ClickCase{"TapWithinOneFrame", {{T(TP::Began, kOnA), T(TP::Ended, kOnA)}}, 1, 0},
                        ClickCase{"OnAChildImage", {{T(TP::Began, kOnAIcon)}, {T(TP::Ended, kOnAIcon)}}, 1, 0},
                        ClickCase{
                            "DraggedOff", {{T(TP::Began, kOnA)}, {T(TP::Moved, kAway)}, {T(TP::Ended, kAway)}}, 0, 0},
                        ClickCase{
                            "DraggedOn", {{T(TP::Began, kAway)}, {T(TP::Moved, kOnA)}, {T(TP::Ended, kOnA)}}, 0, 0},
                        ClickCase{"DraggedToAnotherButton",
                                  {{T(TP::Began, kOnA)}, {T(TP::Moved, kOnB)}, {T(TP::Ended, kOnB)}},
                                  0,
                                  0},
                        ClickCase{
                            "LeftAndCameBack",
                            {{T(TP::Began, kOnA)}, {T(TP::Moved, kAway)}, {T(TP::Moved, kOnA)}, {T(TP::Ended, kOnA)}},
                            1,
                            0},
                        ClickCase{
                            "Cancelled", {{T(TP::Began, kOnA)}, {T(TP::Canceled, kOnA)}, {T(TP::Ended, kOnA)}}, 0, 0},
                        ClickCase{"TwoFingers",
                                  {{T(TP::Began, kOnA, 0), T(TP::Began, kOnB, 1)},
                                   {T(TP::Stationary, kOnA, 0), T(TP::Ended, kOnB, 1)},
                                   {T(TP::Ended, kOnA, 0)}},
                                  1,
                                  1},
                        ClickCase{
                            "FingersCrossed",
                            {{T(TP::Began, kOnA, 0), T(TP::Began, kOnB, 1)},
                             {T(TP::Ended, kOnB, 0), T(TP::Ended, kOnA, 1)}},
                            0,
                            0},
                        ClickCase{"NotInteractable",
                                  {{T(TP::Began, kOnA)}, {T(TP::Ended, kOnA)}},
                                  0,
                                  0,
                                  [](Button& a) { a.interactable = false; }},
                        ClickCase{
                            "InactiveButton",
                            {{T(TP::Began, kOnA)}, {T(TP::Ended, kOnA)}},
                            0,
                            0,
                            [](Button& a) { a.gameObject()->SetActive(false); }},
                        ClickCase{
                            "DisabledButton",
                            {{T(TP::Began, kOnA)}, {T(TP::Ended, kOnA)}},
                            0,
                            0,
                            [](Button& a) { a.SetEnabled(false); }},
                        ClickCase{"CoveredByAnImage",
                                  {{T(TP::Began, kOnA)}, {T(TP::Ended, kOnA)}},
                                  0,
                                  0,
                                  [](Button& a) {
                                    // Created last under the same canvas, the cover is in front of
                                    // both buttons. It has no button, yet it still takes the
                                    // press, so the touch does not fall through to A.
                                    GameObject* cover =
                                        a.app()->CreateGameObject("cover", a.transform()->parent()->gameObject());
                                    cover->AddComponent<RectTransform>()->Stretch();
                                    cover->AddComponent<Image>();
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickTest, AButtonHiddenBetweenPressAndReleaseIsNotClicked) {
  app.input().touches = {T(TP::Began, kOnA)};
  app.Step(kFrame);
  // Hidden while the press is held. Showing it again and stepping once more checks that the
  // release was dropped and not postponed.
  a->gameObject()->SetActive(false);
  app.input().touches = {T(TP::Ended, kOnA)};
  app.Step(kFrame);
  a->gameObject()->SetActive(true);
  app.input().touches.clear();
  app.Step(kFrame);
  EXPECT_EQ(clicksA, 0);
}

TEST_F(ClickTest, APressFiresOnPressWhenTheTouchBegins) {
  int presses = 0;
  a->onPress.AddListener([&] { ++presses; });
  app.input().touches = {T(TP::Began, kOnA)};
  app.Step(kFrame);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicksA, 0);
}

// The board reads touches in Update; the click that hides the panel comes after it in the same frame.
class BoardReader : public Component {
 public:
  void Update() override {
    // GetTouch(0) needs at least one touch, so frames without any are left out of the journal.
    if (Input::touchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    bool over = EventSystem::current()->IsPointerOverUI(t.position);
    journal->push_back(std::string("update ") + (over ? "over UI" : "on board") + " frame " +
                       std::to_string(app()->frameCount()));
  }
  std::vector<std::string>* journal = nullptr;
};

// In frame 2 the board still finds A under the touch, because A hides itself only in the click
// that follows. Were clicks run first, the same release would also count as a touch on the board.
// In frame 3 A is gone and the same point is on the board.
TEST_F(ClickTest, ClicksRunAfterUpdateSoTheBoardStillSeesTheTouchOverTheControl) {
  std::vector<std::string> journal;
  app.CreateGameObject("board")->AddComponent<BoardReader>()->journal = &journal;
  a->onClick.AddListener([&] {
    journal.push_back("click frame " + std::to_string(app.frameCount()));
    a->gameObject()->SetActive(false);  // the control's panel closes
  });
  app.input().touches = {T(TP::Began, kOnA)};
  app.Step(kFrame);
  app.input().touches = {T(TP::Ended, kOnA)};
  app.Step(kFrame);
  app.input().touches = {T(TP::Began, kOnA)};
  app.Step(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"update over UI frame 1", "update over UI frame 2", "click frame 2",
                                               "update on board frame 3"}));
  EXPECT_EQ(EventSystem::current()->clickCount(), 1);
}

}  // namespace
}  // namespace engine
