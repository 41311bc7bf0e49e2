#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/ScriptRunner.hpp"
#include "engine/Application.hpp"
#include "engine/Host.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// What the game met in one frame: its touches and what the host knew of its pointers.
struct Seen {
  std::vector<engine::Touch> touches;
  bool fingerZeroDown = false, fingerOneDown = false, mouseHeld = false;
};

class Watcher : public engine::Component {
 public:
  Watcher(const engine::Host* host, std::vector<Seen>* seen) : host_(host), seen_(seen) {}
  void Update() override {
    seen_->push_back(
        {app()->input().touches, host_->pointerDown(0), host_->pointerDown(1), app()->input().mouseHeld[0]});
  }

 private:
  const engine::Host* host_;
  std::vector<Seen>* seen_;
};

// A bare scene under a camera that is not centred on the world's origin, on the headless output.
class ScriptHostTest : public testing::Test {
 protected:
  ScriptHostTest() {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    app.RegisterScene(0, "Watched", [this](engine::App& a) {
      auto* cam = a.CreateGameObject("camera")->AddComponent<engine::Camera>();
      cam->transform()->SetPosition({0.3f, -1.7f, -10});
      a.CreateGameObject("watcher")->AddComponent<Watcher>(&host, &seen);
    });
    host.Resize(540, 960, 1, engine::Host::kAnyShape);
    host.Init(0);
  }
  ~ScriptHostTest() override { engine::Application::CancelQuit(); }

  std::string Run(const char* script, oneline::ScriptRunner::Hooks hooks = {}) {
    auto steps = oneline::ParseScript(engine::Json::parse(script), "test");
    if (!steps) return steps.error();
    seen.clear();
    oneline::ScriptRunner runner(host, std::move(hooks));
    std::string error;
    runner.Run(*steps, error);
    return error;
  }
  static Vector2 Screen(Vector2 world) {
    return engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
  }

  engine::App app;
  engine::Host host{app};
  std::vector<Seen> seen;
};

// A tap, and a finger left down, are the host's pointers: the game meets them where the script
// aimed, the mouse among them as finger 0, and the host knows which are down.
TEST_F(ScriptHostTest, AScriptedTapArrivesThroughTheHostsPointers) {
  ASSERT_EQ(Run(R"([{"touch": "began", "at": [1.25, 2.5]}, {"frames": 1}, {"touch": "ended", "at": [1.25, 2.5]},
                    {"frames": 1}])"),
            "");
  const Vector2 at = Screen({1.25f, 2.5f});
  const struct {
    size_t touches;
    TouchPhase phase;
    bool down;
  } frames[] = {{1, TouchPhase::Began, true},
                {1, TouchPhase::Stationary, true},
                {1, TouchPhase::Ended, false},
                {0, TouchPhase::Began, false}};
  ASSERT_EQ(seen.size(), std::size(frames));
  for (size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i].touches.size(), frames[i].touches) << "frame " << i;
    EXPECT_EQ(seen[i].fingerZeroDown, frames[i].down) << "frame " << i;
    EXPECT_EQ(seen[i].mouseHeld, frames[i].down) << "frame " << i << ": finger 0 is the mouse";
    if (!frames[i].touches) continue;
    EXPECT_EQ(seen[i].touches[0].fingerId, 0);
    EXPECT_EQ(seen[i].touches[0].phase, frames[i].phase) << "frame " << i;
    EXPECT_EQ(seen[i].touches[0].position, at) << "frame " << i << ": exactly where it was aimed";
  }
  EXPECT_FALSE(host.anyPointerDown());
}

// Two fingers are two of the host's pointers, taken away (cancelled) with the step's last frame.
TEST_F(ScriptHostTest, ASecondFingerIsASecondPointer) {
  ASSERT_EQ(Run(R"([{"multitouch": [[0, 0], [1, 1]], "frames": 2}, {"frames": 1}])"), "");
  ASSERT_EQ(seen.size(), 3u);
  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Canceled};
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(seen[i].touches.size(), 2u) << "frame " << i;
    EXPECT_EQ(seen[i].touches[1].fingerId, 1);
    EXPECT_EQ(seen[i].touches[1].position, Screen({1, 1}));
    for (const auto& t : seen[i].touches) EXPECT_EQ(t.phase, phases[i]) << "frame " << i;
  }
  EXPECT_TRUE(seen[0].fingerOneDown);
  EXPECT_FALSE(seen[1].fingerOneDown);
  EXPECT_TRUE(seen[2].touches.empty());
}

// The script's keys go through the host: Escape to the app's key handler, F11 back to the runner,
// which hands it to the window or, without one, logs that there is none.
TEST_F(ScriptHostTest, KeysGoThroughTheHost) {
  std::vector<engine::HostKey> heard;
  app.SetKeyHandler([&](engine::HostKey key) { heard.push_back(key); });
  int toggles = 0;
  oneline::ScriptRunner::Hooks window;
  window.fullscreen = [&] { ++toggles; };
  ASSERT_EQ(Run(R"([{"key": "Escape"}, {"key": "F11"}])", window), "");
  EXPECT_EQ(heard, (std::vector<engine::HostKey>{engine::HostKey::Escape, engine::HostKey::F11}));
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(seen.size(), 2u) << "a frame after each key";
  EXPECT_FALSE(engine::Debug::Contains("headless: F11 has no window to make full-screen"));
  ASSERT_EQ(Run(R"([{"key": "F11"}])"), "");
  EXPECT_TRUE(engine::Debug::Contains("headless: F11 has no window to make full-screen"));
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
