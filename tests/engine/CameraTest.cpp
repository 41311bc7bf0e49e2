/*
 * Checks the orthographic camera's mapping between screen and world, the choice of the main
 * camera, and the scene registry's list of drawables. The fixture's App starts with one camera;
 * tests add objects, switch or destroy them and ask again. Destroys take effect when the app steps
 * a frame, so a test that destroys something steps once before looking. Main camera and drawables
 * share one ordering rule: the age of the object counts before the moment its component was added.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/ShapeOutline.hpp"

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    Debug::SetQuiet(true);
    camera = app.CreateGameObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
  }
  App app;
  Camera* camera;
};

struct Mapping {
  const char* name;
  Vector2 screenSize;
  Vector3 cameraPosition;
  // Half the visible height in world units; the width follows from the screen's aspect.
  float size;
  // In pixels, counted from the lower left corner.
  Vector2 screen;
  Vector2 world;
};

void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }

class CameraMappingTest : public CameraTest, public ::testing::WithParamInterface<Mapping> {};

// Portrait 1080x1920 at size 5 shows 5.625 x 10 world units.
TEST_P(CameraMappingTest, ScreenToWorldAndBack) {
  const Mapping& m = GetParam();
  app.SetScreenSize(m.screenSize);
  camera->transform()->localPosition = m.cameraPosition;
  camera->orthographicSize = m.size;
  // World is the camera position plus (screen / screenSize - 0.5) times the visible extent. For
  // QuarterPoint x is (270/1080 - 0.5) * 5.625 = -1.40625 and y is (1440/1920 - 0.5) * 10 = 2.5.
  Vector3 w = camera->ScreenToWorldPoint({m.screen.x, m.screen.y, 0});
  EXPECT_NEAR(w.x, m.world.x, kTol);
  EXPECT_NEAR(w.y, m.world.y, kTol);
  Vector3 s = camera->WorldToScreenPoint({m.world.x, m.world.y, 0});
  EXPECT_NEAR(s.x, m.screen.x, kTol);
  EXPECT_NEAR(s.y, m.screen.y, kTol);
}

// Landscape keeps the height of 10 units and widens to 10 * 16/9, so the right edge lies at 80/9.
// LargerSize doubles both extents. The lambda puts each name into the test's name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CameraMappingTest,
                         ::testing::Values(Mapping{"Centre", {1080, 1920}, {}, 5, {540, 960}, {0, 0}},
                                           Mapping{"LowerLeft", {1080, 1920}, {}, 5, {0, 0}, {-2.8125f, -5}},
                                           Mapping{"UpperRight", {1080, 1920}, {}, 5, {1080, 1920}, {2.8125f, 5}},
                                           Mapping{"QuarterPoint", {1080, 1920}, {}, 5, {270, 1440}, {-1.40625f, 2.5f}},
                                           Mapping{"MovedCamera", {1080, 1920}, {3, -4, -10}, 5, {540, 960}, {3, -4}},
                                           Mapping{"LargerSize", {1080, 1920}, {}, 10, {1080, 0}, {5.625f, -10}},
                                           Mapping{"Landscape", {1920, 1080}, {}, 5, {1920, 540}, {80.0f / 9, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AspectFollowsTheScreen) {
  // No screen size has been set yet, so this also fixes the ratio an App starts with, 0.5625.
  EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6f);
  app.SetScreenSize({800, 800});
  EXPECT_NEAR(camera->aspect(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraMarkedMain) {
  EXPECT_EQ(Camera::main(), camera);
  // Nothing sets isMain here, yet this camera takes over below: a new camera is marked main from
  // the start.
  auto* second = app.CreateGameObject("Second")->AddComponent<Camera>();
  camera->isMain = false;
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  // The first camera is still active but unmarked, and the second is marked but inactive, so
  // neither qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
  camera->isMain = true;
  EXPECT_EQ(Camera::main(), camera);
}

// Each case changes the scene after `camera` and a second camera exist, steps one frame (so
// destroys take effect) and names the camera that must be main then.
struct MainCase {
  const char* name;
  std::function<void(App&, Camera* first, Camera* second)> change;
  int expected;  // 0 none, 1 first, 2 second
};

void PrintTo(const MainCase& m, std::ostream* os) { *os << m.name; }

class CameraMainTest : public CameraTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(CameraMainTest, MainFollowsTheScene) {
  Camera* second = app.CreateGameObject("Second")->AddComponent<Camera>();
  GetParam().change(app, camera, second);
  app.Step(1.0f / 60);
  Camera* expected = GetParam().expected == 1 ? camera : GetParam().expected == 2 ? second : nullptr;
  EXPECT_EQ(Camera::main(), expected);
  // The static query and the app's own have to agree after each change.
  EXPECT_EQ(app.mainCamera(), expected);
}

// FirstCreatedWins is the baseline with both cameras eligible. ReenabledComesBackFirst shows that
// switching a camera off and on does not send it to the back of the order.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMainTest,
    ::testing::Values(MainCase{"FirstCreatedWins", [](App&, Camera*, Camera*) {}, 1},
                      MainCase{"DestroyedObjectStopsBeingMain",
                               [](App& a, Camera* c, Camera*) { a.Destroy(c->gameObject()); }, 2},
                      MainCase{"DestroyedComponentStopsBeingMain", [](App& a, Camera* c, Camera*) { a.Destroy(c); }, 2},
                      MainCase{"DisabledStopsBeingMain", [](App&, Camera* c, Camera*) { c->SetEnabled(false); }, 2},
                      MainCase{"InactiveParentStopsBeingMain",
                               [](App& a, Camera* c, Camera*) {
                                 GameObject* rig = a.CreateGameObject("Rig");
                                 // The camera's own object stays active; only the new parent is
                                 // switched off, so the choice has to take parents into account.
                                 c->transform()->SetParent(rig->transform(), false);
                                 rig->SetActive(false);
                               },
                               2},
                      MainCase{"NotMarkedMain", [](App&, Camera* c, Camera*) { c->isMain = false; }, 2},
                      MainCase{"NoneLeft",
                               [](App& a, Camera* c, Camera* s) {
                                 a.Destroy(c);
                                 s->gameObject()->SetActive(false);
                               },
                               0},
                      MainCase{"ReenabledComesBackFirst",
                               [](App&, Camera* c, Camera*) {
                                 c->SetEnabled(false);
                                 c->SetEnabled(true);
                               },
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, CameraAddedLaterToAnOlderObjectComesFirst) {
  GameObject* old = app.CreateGameObject("Old");
  Camera* second = app.CreateGameObject("Second")->AddComponent<Camera>();
  // This camera's object is older than "Old" and would win otherwise.
  camera->isMain = false;
  EXPECT_EQ(Camera::main(), second);
  // Added after second, but to an older object, so it becomes main at once. A registry that simply
  // appended new cameras would fail here.
  Camera* late = old->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), late);
  app.Destroy(late->gameObject());
  app.Step(1.0f / 60);
  EXPECT_EQ(Camera::main(), second);
  // The two are second and the fixture's camera, which counts although it is not marked main.
  EXPECT_EQ(app.registry().cameraCount(), 2u);  // the destroyed one is forgotten
}

// The registry hands the renderer what a walk over the objects would find, in the same order.
TEST_F(CameraTest, DrawablesInObjectOrder) {
  GameObject* a = app.CreateGameObject("A");
  GameObject* b = app.CreateGameObject("B");
  // Components are added out of object order on purpose: B gets its line before A gets its sprite.
  // The expected list has A's parts first, and within one object the order of adding.
  auto* line = b->AddComponent<LineRenderer>();
  auto* sprite = a->AddComponent<SpriteRenderer>();
  auto* shape = b->AddComponent<ShapeOutline>();
  auto* sparks = a->AddComponent<ParticleSystem>();
  using Kind = SceneRegistry::Kind;
  // Asks the registry afresh at each call and reduces the entries to pairs, so that a whole list
  // can be compared at once.
  auto listed = [&] {
    std::vector<std::pair<Component*, Kind>> out;
    for (auto& d : app.registry().Drawables()) out.push_back({d.component, d.kind});
    return out;
  };
  using List = std::vector<std::pair<Component*, Kind>>;
  EXPECT_EQ(listed(),
            (List{{sprite, Kind::Sprite}, {sparks, Kind::Particles}, {line, Kind::Line}, {shape, Kind::Shape}}));
  // Switching off the object hides both of its drawables, while disabling the shape hides just
  // that one component.
  a->SetActive(false);
  shape->SetEnabled(false);
  EXPECT_EQ(listed(), (List{{line, Kind::Line}}));
  a->SetActive(true);
  app.Destroy(sparks);
  app.Step(1.0f / 60);
  EXPECT_EQ(listed(), (List{{sprite, Kind::Sprite}, {line, Kind::Line}}));
  // The disabled shape is left out of the list but stays registered, so sprite, line and shape
  // make 3.
  EXPECT_EQ(app.registry().drawableCount(), 3u);
}

}  // namespace
}  // namespace engine
