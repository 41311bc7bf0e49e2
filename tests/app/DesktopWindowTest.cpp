#include "app/desktop/DesktopWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/ScriptRunner.hpp"
#include "app/platform/Platform.hpp"
#include "engine/Application.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"

namespace {

// Plays the player's part from inside the game: in given frames it pushes window events as SDL
// would deliver them, and it notes the pauses it hears.
class Player : public engine::Component {
 public:
  // Events pushed here wait in SDL's queue until the loop reads them after this frame. That is why
  // an event of frame 2 is heard as "paused @2": the count has not moved on yet.
  void Update() override {
    long long frame = app()->frameCount();
    if (auto it = actions.find(frame); it != actions.end()) it->second();
    // operator[] yields an empty list for a frame without an entry, so nothing is pushed.
    for (Uint8 e : windowEvents[frame]) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = e;
      SDL_PushEvent(&event);
    }
    if (frame == closeInFrame) {
      SDL_Event event{};
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);
    }
    if (frame == quitInFrame) engine::Application::Quit(6);
    if (frame == resizeInFrame) SDL_SetWindowSize(window, 300, 500);
  }
  // SDL calls this on its timer thread, so it touches no game state and only pushes events, which
  // SDL allows from other threads. Returning 0 keeps the timer from firing again.
  static Uint32 Restore(Uint32, void*) {
    for (Uint8 e : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = e;
      SDL_PushEvent(&event);
    }
    return 0;
  }
  void OnPause(bool paused) override {
    heard.push_back(std::string(paused ? "paused @" : "resumed @") + std::to_string(app()->frameCount()));
    // No frames run while the window is minimised: only a timer can bring it back.
    if (paused && restoreWhenPaused) SDL_AddTimer(20, &Player::Restore, nullptr);
  }

  std::map<long long, std::vector<Uint8>> windowEvents;
  std::map<long long, std::function<void()>> actions;
  // -1 matches no frame, so these stay off unless a test sets them.
  long long closeInFrame = -1, quitInFrame = -1, resizeInFrame = -1;
  // Must be set before `resizeInFrame` is used.
  SDL_Window* window = nullptr;
  bool restoreWhenPaused = false;
  std::vector<std::string> heard;
};

// The real window loop on SDL's display-less video driver.
class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    // An unset variable stays nullopt, so TearDown can tell it from an empty one.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) previousDriver = old;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    window = oneline::DesktopWindow::Open({}, error);
    // A skip in SetUp leaves out the test body but not TearDown, which therefore has to cope with
    // a null window.
    if (!window) GTEST_SKIP() << "no window on the dummy video driver: " << error;
    app.RegisterScene(0, "Play",
                      [this](engine::App& a) { player = a.CreateGameObject("player")->AddComponent<Player>(); });
    // Starting scene 0 runs the builder above and so sets `player`; before this it is null.
    host.Init(0);
  }
  void TearDown() override {
    window.reset();
    if (previousDriver)
      setenv("SDL_VIDEODRIVER", previousDriver->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    // Quit() is a static call, so its request would outlive this test's app and could end the next
    // test's loop.
    engine::Application::CancelQuit();
  }

  // A red background drawn by the desktop's drawing into the window, wired as the game's main does.
  std::unique_ptr<oneline::platform::Desktop> RedScene(oneline::DesktopWindow::Hooks& hooks) {
    auto* camera = app.CreateGameObject("camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {1, 0, 0, 1};
    // The hooks below keep only a raw pointer to this object. The caller owns it and must hold it
    // until Run() has returned.
    auto desktop = oneline::platform::Desktop::Create(app, window->renderer(), {});
    // Asks for the direct target each time, because a resize replaces the surface and an old
    // pointer would then be stale.
    hooks.viewport = [this, d = desktop.get()](int x, int y, int w, int h) {
      d->SetViewport(x, y, w, h);
      d->SetDirectTarget(window->directTarget());
    };
    hooks.pictureLost = [d = desktop.get()] { d->DrawWholeFrame(); };
    return desktop;
  }

  std::optional<std::string> previousDriver;
  engine::App app;
  engine::Host host{app};
  std::unique_ptr<oneline::DesktopWindow> window;
  Player* player = nullptr;
};

TEST_F(DesktopWindowTest, AQuitFromTheGameClosesTheWindowAfterThatFrame) {
  player->quitInFrame = 5;
  window->Run(host, {});
  // Frame 5 is finished and no sixth one starts; the code 6 given to Quit() comes back from the
  // host.
  EXPECT_EQ(app.frameCount(), 5);
  EXPECT_EQ(host.Quit(), 6);
  EXPECT_TRUE(engine::Debug::Contains("window closed"));
}

TEST_F(DesktopWindowTest, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
  // The close event is pushed during frame 4 and read before frame 5 could begin, so the count
  // stays at 4 and the exit code is 0.
  player->closeInFrame = 4;
  window->Run(host, {});
  EXPECT_EQ(app.frameCount(), 4);
  EXPECT_EQ(host.Quit(), 0);
  EXPECT_TRUE(engine::Debug::Contains("window closed"));
}

// Drawing in software goes straight into the window's surface, which a resize replaces.
TEST_F(DesktopWindowTest, SoftwareDrawingFollowsTheWindowSurfaceAcrossAResize) {
  // Null means the window draws through a GPU renderer, and then there are no surface pixels to
  // read.
  SDL_Surface* before = window->directTarget();
  if (!before) GTEST_SKIP() << "the dummy driver gave a GPU renderer";
  oneline::DesktopWindow::Hooks hooks;
  auto desktop = RedScene(hooks);
  player->window = window->window();
  player->resizeInFrame = 2;
  // Leaves frames 3 and 4 to draw into the surface that replaced the old one after frame 2.
  player->quitInFrame = 4;
  window->Run(host, hooks);

  SDL_Surface* after = window->directTarget();
  ASSERT_EQ(after->w, 300);
  ASSERT_EQ(after->h, 500);
  Uint32 corner = 0;
  // Reads the bottom right pixel, 4 bytes wide: at 300 by 500 it starts at 499 * pitch + 299 * 4.
  // Rows are stepped by pitch, since a row may be padded beyond its pixels.
  std::memcpy(&corner, static_cast<const Uint8*>(after->pixels) + (after->h - 1) * after->pitch + (after->w - 1) * 4,
              4);
  Uint8 r, g, b;
  SDL_GetRGB(corner, after->format, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0})) << "the last frame filled the new surface";
}

// The window's picture is kept between frames and only changed rows are drawn; after a window event
// (uncovered, shown) the whole frame is drawn again, whatever the window's pixels then hold.
TEST_F(DesktopWindowTest, AWindowEventDrawsTheWholeFrameAgain) {
  if (!window->directTarget()) GTEST_SKIP() << "the dummy driver gave a GPU renderer";
  oneline::DesktopWindow::Hooks hooks;
  auto desktop = RedScene(hooks);
  // Looks the surface up at each call, so the same lambda serves inside the loop and after it.
  auto corner = [&] {
    SDL_Surface* s = window->directTarget();
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + (s->h - 1) * s->pitch + (s->w - 1) * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return std::vector<int>{r, g, b};
  };
  std::vector<int> keptAfterScribble;
  // Blue painted in frame 3 is still there when frame 5 looks, so the drawing in between left that
  // corner alone. The event of frame 6 then forces a whole redraw, which has turned it red by the
  // quit in frame 9.
  player->actions[3] = [&] {
    SDL_Surface* s = window->directTarget();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));  // the pixels are gone
  };
  player->actions[5] = [&] { keptAfterScribble = corner(); };
  player->windowEvents[6] = {SDL_WINDOWEVENT_EXPOSED};
  player->quitInFrame = 9;
  window->Run(host, hooks);
  EXPECT_EQ(keptAfterScribble, (std::vector<int>{0, 0, 255})) << "an unchanged frame drew into the kept picture";
  EXPECT_EQ(corner(), (std::vector<int>{255, 0, 0})) << "the frame after the window event was not drawn whole";
}

// The pointer coming into the window or leaving it, focus going and coming back in one batch and a
// move keep the window's picture: nothing is drawn again for them; an uncovering draws it whole.
TEST_F(DesktopWindowTest, PointerFocusAndMovesDrawNothingAgain) {
  if (!window->directTarget()) GTEST_SKIP() << "the dummy driver gave a GPU renderer";
  oneline::DesktopWindow::Hooks hooks;
  auto desktop = RedScene(hooks);
  hooks.drawnRows = [d = desktop.get()] { return d->LastRows(); };
  std::map<long long, oneline::DesktopWindow::FrameRecord> log;
  hooks.frameLog = [&](const oneline::DesktopWindow::FrameRecord& f) { log[f.frame] = f; };
  player->actions[3] = [&] {
    SDL_Surface* s = window->directTarget();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
  };
  player->windowEvents[4] = {SDL_WINDOWEVENT_ENTER,        SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_FOCUS_LOST,
                             SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_TAKE_FOCUS};
  player->windowEvents[7] = {SDL_WINDOWEVENT_EXPOSED};
  player->quitInFrame = 10;
  window->Run(host, hooks);
  ASSERT_TRUE(log.count(1) && log.count(9));
  EXPECT_TRUE(log[1].presented && log[1].whole);
  for (long long f = 5; f <= 7; ++f) EXPECT_EQ(log[f].rows, 0) << "frame " << f << " drew rows after pointer events";
  EXPECT_TRUE(log[8].whole) << "the frame after the uncovering was not drawn whole";
  SDL_Surface* s = window->directTarget();
  Uint32 v = 0;
  std::memcpy(&v, s->pixels, 4);
  Uint8 r, g, bl;
  SDL_GetRGB(v, s->format, &r, &g, &bl);
  EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{255, 0, 0}));
}

// Keys go through the host: Escape to the game's key handler once per press (a held key's repeats
// are not presses), F11 back to the window, which fills the screen and, pressed again, returns.
TEST_F(DesktopWindowTest, KeysReachTheGameThroughTheHostAndF11TogglesTheWindow) {
  std::vector<engine::HostKey> heard;
  app.SetKeyHandler([&](engine::HostKey key) { heard.push_back(key); });
  auto press = [](SDL_Keycode key, Uint8 repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  };
  std::vector<bool> filled;
  auto fills = [this] { return (SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  player->actions[2] = [&] {
    press(SDLK_ESCAPE, 0);
    press(SDLK_ESCAPE, 1);
    press(SDLK_F11, 0);
  };
  player->actions[3] = [&] {
    filled.push_back(fills());
    press(SDLK_F11, 0);
    press(SDLK_a, 0);
  };
  player->actions[4] = [&] { filled.push_back(fills()); };
  player->quitInFrame = 4;
  window->Run(host, {});
  using K = engine::HostKey;
  EXPECT_EQ(heard, (std::vector<K>{K::Escape, K::F11, K::F11}));
  EXPECT_EQ(filled, (std::vector<bool>{true, false}));
}

// A script runs in the window: each of its frames is one of the window's, its touches reach the game.
TEST_F(DesktopWindowTest, AScriptRunsFrameByFrameInTheWindow) {
  oneline::DesktopWindow::Hooks hooks;
  std::vector<size_t> touches;
  auto json = engine::Json::parse(R"([{"frames": 3}, {"touch": "began", "at": [0, 0]}, {"frames": 2}])");
  auto steps = oneline::ParseScript(json, "test");
  ASSERT_TRUE(steps) << steps.error();
  oneline::ScriptRunner::Hooks run;
  run.frame = [&] {
    bool going = window->Frame(host, hooks);
    touches.push_back(app.input().touches.size());
    return going;
  };
  oneline::ScriptRunner runner(host, run);
  std::string error;
  ASSERT_TRUE(runner.Run(*steps, error)) << error;
  EXPECT_EQ(app.frameCount(), 6);
  // The finger put down stays down, as the headless runner holds it.
  EXPECT_EQ(touches, (std::vector<size_t>{0, 0, 0, 1, 1, 1}));
}

struct PauseCase {
  const char* name;
  std::map<long long, std::vector<Uint8>> windowEvents;
  std::vector<std::string> heard;
  bool restoreWhenPaused = false;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its output
// instead of its raw contents.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class DesktopPauseTest : public DesktopWindowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(DesktopPauseTest, LeavingTheWindowPausesAndComingBackResumes) {
  player->windowEvents = GetParam().windowEvents;
  player->restoreWhenPaused = GetParam().restoreWhenPaused;
  // Comes after the last scripted event, in frame 4, so each reaction is heard before the loop
  // ends.
  player->quitInFrame = 6;
  window->Run(host, {});
  EXPECT_EQ(player->heard, GetParam().heard);
}

// Events of one frame are judged together by the state they end in: hidden then shown is no pause,
// while restored without focus stays paused until focus returns in frame 3. In the minimised case
// both entries say @2, because no frame runs until the timer restores the window after 20 ms.
INSTANTIATE_TEST_SUITE_P(
    WindowEvents, DesktopPauseTest,
    ::testing::Values(
        PauseCase{"FocusLostAndBack",
                  {{2, {SDL_WINDOWEVENT_FOCUS_LOST}}, {4, {SDL_WINDOWEVENT_FOCUS_GAINED}}},
                  {"paused @2", "resumed @4"}},
        PauseCase{"MinimisedRunsNoFramesUntilRestored",
                  {{2, {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}}},
                  {"paused @2", "resumed @2"},
                  true},
        PauseCase{"RestoredWithoutFocusStaysPaused",
                  {{2, {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}},
                   {3, {SDL_WINDOWEVENT_FOCUS_GAINED}}},
                  {"paused @2", "resumed @3"}},
        PauseCase{"HiddenAndShownInOneBatchIsNoPause", {{2, {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}}, {}},
        PauseCase{"OtherWindowEventsAreNoPause", {{2, {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED}}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
