#include <gtest/gtest.h>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"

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
  float size;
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
  Vector3 w = camera->ScreenToWorldPoint({m.screen.x, m.screen.y, 0});
  EXPECT_NEAR(w.x, m.world.x, kTol);
  EXPECT_NEAR(w.y, m.world.y, kTol);
  Vector3 s = camera->WorldToScreenPoint({m.world.x, m.world.y, 0});
  EXPECT_NEAR(s.x, m.screen.x, kTol);
  EXPECT_NEAR(s.y, m.screen.y, kTol);
}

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
  EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6f);
  app.SetScreenSize({800, 800});
  EXPECT_NEAR(camera->aspect(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraMarkedMain) {
  EXPECT_EQ(Camera::main(), camera);
  auto* second = app.CreateGameObject("Second")->AddComponent<Camera>();
  camera->isMain = false;
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  camera->isMain = true;
  EXPECT_EQ(Camera::main(), camera);
}

}  // namespace
}  // namespace engine
