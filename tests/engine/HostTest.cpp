/*
 * Plays the part of a front end: it feeds a Host frame times, events, pointers, keys and output
 * sizes, and checks what the App and its components see. Scene 0 holds one Listener, which writes
 * to the same journal as a pause subscriber, so the order of deliveries can be read from one list.
 * Init builds that scene, so tests that use the listener call it first; Iterate then steps a frame
 * and tells whether to go on. Quit requests live in the static Application and would carry over
 * between tests, so the fixture drops them at its end.
 */
#include "engine/Host.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

using Calls = std::vector<std::string>;
constexpr float kFrame = 1 / 60.f;

// Writes its frames and the pause notifications it hears to a shared journal; asks to quit in the
// frame given, and may destroy another object when it hears a pause.
class Listener : public Component {
 public:
  Listener(Calls* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Update() override {
    Note("frame");
    // The count has already gone up when Update runs, so the first frame is 1. The default
    // quitInFrame of -1 matches no frame.
    if (app()->frameCount() == quitInFrame) Application::Quit(exitCode);
  }
  void OnPause(bool paused) override {
    Note(paused ? "paused" : "resumed");
    // Destroys the object in the middle of a delivery, which shows whether the host still calls it
    // afterwards.
    if (victim) app()->Destroy(victim);
  }

  long long quitInFrame = -1;
  int exitCode = 0;
  GameObject* victim = nullptr;

 private:
  // An entry is tag, event and frame count, such as "a paused @0" for a pause heard before the
  // first frame.
  void Note(const char* what) { journal_->push_back(tag_ + " " + what + " @" + std::to_string(app()->frameCount())); }
  // Borrowed: the journal has to outlive the component.
  Calls* journal_;
  std::string tag_;
};

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    Debug::SetQuiet(true);
    // The listener is made when scene 0 is built, which host.Init(0) brings about. The pointer
    // should be read only after that.
    app.RegisterScene(0, "Listening", [this](App& a) {
      listener = a.CreateGameObject("listener")->AddComponent<Listener>(&calls, "a");
    });
    // Its entries carry no frame number and begin with "subscriber", which keeps them apart from
    // those of the component tagged a.
    token = Application::SubscribePause(
        [this](bool paused) { calls.push_back(std::string("subscriber ") + (paused ? "paused" : "resumed")); });
  }
  ~HostTest() override {
    // The handler captures this and is held in static state, so it must go before the fixture
    // does.
    Application::UnsubscribePause(token);
    Application::CancelQuit();
  }
  // Counts the calls for which Iterate answered true; the frame that ends the run is not among
  // them. Something must ask to quit, or the loop does not end.
  int RunToTheEnd() {
    int frames = 0;
    while (host.Iterate(kFrame)) ++frames;
    return frames;
  }

  Calls calls;  // outlives the app
  App app;
  Host host{app};
  Listener* listener = nullptr;
  int token = 0;
};

TEST_F(HostTest, InitBuildsTheFirstSceneAndDropsAQuitLeftFromAnEarlierRun) {
  // A request from before Init. If it survived, the Iterate below would answer false.
  Application::Quit(5);
  host.Init(0);
  EXPECT_EQ(app.activeSceneIndex(), 0);
  EXPECT_TRUE(host.running());
  EXPECT_TRUE(host.Iterate(kFrame));
  EXPECT_EQ(calls, (Calls{"a frame @1"}));
}

TEST_F(HostTest, EventsBetweenFramesReachListenersBeforeTheNextFrame) {
  host.Init(0);
  host.Event(HostEvent::Pause);
  host.Iterate(kFrame);
  host.Event(HostEvent::Resume);
  host.Iterate(kFrame);
  // Components hear a change before subscribers do. The first pause is noted @0 because no frame
  // has run yet, and the resume @1 because it arrives after the first.
  EXPECT_EQ(calls, (Calls{"a paused @0", "subscriber paused", "a frame @1", "a resumed @1", "subscriber resumed",
                          "a frame @2"}));
  EXPECT_FALSE(host.paused());
}

struct PauseCase {
  const char* name;
  std::vector<HostEvent> events;
  Calls heard;  // by the listening component, one entry per change
};

class PauseDeliveryTest : public HostTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseDeliveryTest, EveryActiveListenerHearsEachChangeOnce) {
  host.Init(0);
  // A journal of its own, so that a call to the inactive or the disabled listener cannot hide
  // among the expected entries.
  Calls silent;
  GameObject* inactive = app.CreateGameObject("inactive");
  inactive->AddComponent<Listener>(&silent, "inactive");
  inactive->SetActive(false);
  app.CreateGameObject("disabled")->AddComponent<Listener>(&silent, "disabled")->SetEnabled(false);
  host.Iterate(kFrame);
  // Drops the entry of the frame just run; the changes that follow are noted @1.
  calls.clear();

  for (HostEvent e : GetParam().events) host.Event(e);
  Calls heard;
  // Picks out the component's entries by the tag a and the space after it.
  for (auto& c : calls)
    if (c.rfind("a ", 0) == 0) heard.push_back(c);
  EXPECT_EQ(heard, GetParam().heard);
  // Pause then resume gives two entries from the component and two from the subscriber, four in
  // all.
  EXPECT_EQ(calls.size(), 2 * heard.size()) << "the subscriber hears the same changes";
  EXPECT_TRUE(silent.empty());
}

// Only real changes are delivered: a second Pause while paused and a Resume while running add
// nothing.
INSTANTIATE_TEST_SUITE_P(Sequences, PauseDeliveryTest,
                         ::testing::Values(PauseCase{"PauseThenResume",
                                                     {HostEvent::Pause, HostEvent::Resume},
                                                     {"a paused @1", "a resumed @1"}},
                                           PauseCase{"MinimiseAndFocusLossAreOnePause",
                                                     {HostEvent::Pause, HostEvent::Pause, HostEvent::Resume},
                                                     {"a paused @1", "a resumed @1"}},
                                           PauseCase{"ResumeWithoutPauseIsNothing", {HostEvent::Resume}, {}},
                                           PauseCase{"PauseResumePause",
                                                     {HostEvent::Pause, HostEvent::Resume, HostEvent::Pause},
                                                     {"a paused @1", "a resumed @1", "a paused @1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, AListenerDestroyedDuringThePauseIsNotCalled) {
  host.Init(0);
  GameObject* other = app.CreateGameObject("other");
  other->AddComponent<Listener>(&calls, "b");
  // The listener a hears the pause first and destroys the object of b. No entry from b may follow,
  // although b was active when the event came in.
  listener->victim = other;
  host.Event(HostEvent::Pause);
  EXPECT_EQ(calls, (Calls{"a paused @0", "subscriber paused"}));
}

TEST_F(HostTest, AQuitFromTheGameEndsTheRunAfterItsFrameWithItsExitCode) {
  // Goes round twice on the same host, so the second round also shows that a quit does not spoil
  // the next run.
  for (int code : {0, 3}) {
    calls.clear();
    host.Init(0);
    // Relative to the current count, so the test does not depend on where Init leaves it.
    listener->quitInFrame = app.frameCount() + 3;
    listener->exitCode = code;
    long long before = app.frameCount();
    EXPECT_EQ(RunToTheEnd(), 2) << "the third frame runs, then Iterate says stop";
    EXPECT_EQ(app.frameCount(), before + 3);
    EXPECT_FALSE(host.Iterate(kFrame));
    EXPECT_EQ(app.frameCount(), before + 3) << "no frame after the quit";
    EXPECT_EQ(host.Quit(), code);
    EXPECT_TRUE(host.running()) << "Quit leaves nothing behind for the next run";
  }
}

TEST_F(HostTest, ClosingTheWindowIsAQuitThatKeepsAnEarlierExitCode) {
  host.Init(0);
  host.Event(HostEvent::QuitRequested);
  // The request came between frames, so Iterate stops at once and the count stays 0. A quit asked
  // for inside a frame lets that frame finish.
  EXPECT_FALSE(host.Iterate(kFrame));
  EXPECT_EQ(app.frameCount(), 0);
  EXPECT_EQ(host.Quit(), 0);

  host.Init(0);
  // The game asked first with code 4, and closing the window must not replace it.
  Application::Quit(4);
  host.Event(HostEvent::QuitRequested);
  EXPECT_EQ(host.Quit(), 4);
}

// ---- what every front end reports: the output's size, pointers, focus, frame times

TEST_F(HostTest, AFrameSteppedAfterAStallIsBoundedAndTimeNeverRunsBack) {
  host.Init(0);
  // A stall of 5 seconds is cut to the longest frame, a negative time counts as 0, and the limit
  // itself passes unchanged.
  const struct {
    float reported, stepped;
  } cases[] = {
      {kFrame, kFrame}, {5.0f, Host::kLongestFrame}, {-1.0f, 0.0f}, {Host::kLongestFrame, Host::kLongestFrame}};
  for (const auto& c : cases) {
    const double before = app.time();
    ASSERT_TRUE(host.Iterate(c.reported));
    EXPECT_FLOAT_EQ(float(app.time() - before), c.stepped) << "reported " << c.reported;
  }
}

TEST_F(HostTest, AWideOutputShowsThePortraitScreenLetterboxedInItsMiddle) {
  // The widest screen here has the shape 3:4. For 1920 x 1080 the width is 1080 * 3 / 4 = 810, and
  // (1920 - 810) / 2 = 555 is left on either side. For 1001 x 1000 the spare 251 pixels halve to
  // 125.5, which is rounded down to 125. A narrower output is filled whole, and an empty one gives
  // an empty view.
  const struct {
    int w, h;
    PixelRect view;
  } cases[] = {{540, 960, {0, 0, 540, 960}},
               {1920, 1080, {555, 0, 810, 1080}},
               {1170, 2532, {0, 0, 1170, 2532}},
               {1001, 1000, {125, 0, 750, 1000}},
               {0, 0, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    host.Resize(c.w, c.h, 2);
    EXPECT_EQ(host.viewport(), c.view) << c.w << "x" << c.h;
    EXPECT_EQ(app.screenSize().x, float(c.view.width));
    EXPECT_EQ(app.screenSize().y, float(c.view.height));
  }
}

TEST_F(HostTest, PointersInWindowUnitsBecomeTouchesOnTheLetterboxedScreen) {
  using Type = PointerMapper::Event::Type;
  host.Init(0);
  host.Resize(1920, 1080, 2);  // the screen is 810 px wide from x = 555, two pixels a window unit
  // Window units run down from the top left, while the screen runs up from the bottom. So x is 480
  // * 2 - 555 = 405 and y is 1080 - 40 * 2 = 1000.
  host.Pointer({Type::Down, 3, 480, 40});
  ASSERT_TRUE(host.Iterate(kFrame));
  ASSERT_EQ(app.input().touches.size(), 1u);
  EXPECT_EQ(app.input().touches[0].fingerId, 3);
  EXPECT_EQ(app.input().touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(app.input().touches[0].position, (Vector2{960 - 555, 1080 - 80}));
  EXPECT_EQ(host.ScreenToWindow(app.input().touches[0].position), (Vector2{480, 40}));
  host.Pointer({Type::Up, 3, 480, 40});
  ASSERT_TRUE(host.Iterate(kFrame));
  ASSERT_EQ(app.input().touches.size(), 1u);
  EXPECT_EQ(app.input().touches[0].phase, TouchPhase::Ended);
  // An ended touch is visible for one frame and gone in the next.
  ASSERT_TRUE(host.Iterate(kFrame));
  EXPECT_TRUE(app.input().touches.empty());

  // The mouse is finger 0, and a press too; a lost focus lets it go.
  host.Pointer({Type::Down, 0, 300, 270});
  // Read before the next Iterate, so the mouse state must follow as soon as the event is in.
  EXPECT_TRUE(app.input().mouseHeld[0]);
  EXPECT_EQ(app.input().mousePosition, (Vector2{600 - 555, 1080 - 540}));
  ASSERT_TRUE(host.Iterate(kFrame));
  EXPECT_TRUE(host.anyPointerDown());
  host.Focus(false);
  ASSERT_TRUE(host.Iterate(kFrame));
  ASSERT_EQ(app.input().touches.size(), 1u);
  // Canceled and not Ended, as no release was reported for this finger.
  EXPECT_EQ(app.input().touches[0].phase, TouchPhase::Canceled);
  EXPECT_FALSE(host.anyPointerDown());
}

// Each key pressed reaches the app's key handler (the game's answer) once, between frames; the
// host hands F11 back for the front end to do, and nothing else.
TEST_F(HostTest, AKeyReachesTheKeyHandlerOnceAndF11ComesBackToTheFrontEnd) {
  std::vector<HostKey> heard;
  app.SetKeyHandler([&](HostKey key) {
    heard.push_back(key);
    EXPECT_EQ(&App::Current(), &app) << "the handler runs with its app current";
  });
  host.Init(0);
  const struct {
    HostKey key;
    PlatformAction action;
  } cases[] = {{HostKey::Escape, PlatformAction::None},
               {HostKey::F11, PlatformAction::ToggleFullScreen},
               {HostKey::Escape, PlatformAction::None}};
  std::vector<HostKey> pressed;
  for (const auto& c : cases) {
    EXPECT_EQ(host.Key(c.key), c.action) << int(c.key);
    pressed.push_back(c.key);
    // Comparing the whole list after each press catches a key that is delivered twice or late.
    EXPECT_EQ(heard, pressed) << "once per press";
  }
  EXPECT_TRUE(host.Iterate(kFrame));
  EXPECT_EQ(heard, pressed) << "a frame presses nothing";

  // With no handler, F11 still yields its action and Escape still yields none.
  app.SetKeyHandler(nullptr);
  EXPECT_EQ(host.Key(HostKey::F11), PlatformAction::ToggleFullScreen) << "a platform key needs no game";
  EXPECT_EQ(host.Key(HostKey::Escape), PlatformAction::None);
  EXPECT_EQ(heard, pressed);
}

// A runner that aims at points of the screen (a script) gets them back exactly through window
// units, whatever the layout: the letterbox's offset, the pixel ratio, an output of any shape.
TEST_F(HostTest, APointAimedAtThroughWindowUnitsLandsUnchanged) {
  using Type = PointerMapper::Event::Type;
  // kAnyShape lets the screen fill the output, so 1920 x 1080 starts at x = 0; kWidest letterboxes
  // the same output from 555.
  const struct {
    int w, h;
    float ratio, widest;
    PixelRect view;
  } layouts[] = {{540, 960, 1, Host::kAnyShape, {0, 0, 540, 960}},
                 {1920, 1080, 1, Host::kAnyShape, {0, 0, 1920, 1080}},
                 {1920, 1080, 2, Host::kWidest, {555, 0, 810, 1080}},
                 {1001, 1000, 1, Host::kWidest, {125, 0, 750, 1000}}};
  // Includes fractions that a float cannot hold exactly and a point outside the screen, so that
  // rounding on the way through window units would show.
  const Vector2 points[] = {{0, 0}, {0.1f, 959.9f}, {123.456f, 0.3f}, {270.25f, 480.125f}, {-40.7f, 1234.5f}};
  host.Init(0);
  for (const auto& l : layouts) {
    host.Resize(l.w, l.h, l.ratio, l.widest);
    ASSERT_EQ(host.viewport(), l.view) << l.w << "x" << l.h;
    for (Vector2 p : points) {
      // PointerAt turns a screen point into window units, and Pointer applies the layout in the
      // other direction.
      host.Pointer(host.PointerAt(Type::Down, 2, p));
      ASSERT_TRUE(host.Iterate(kFrame));
      ASSERT_EQ(app.input().touches.size(), 1u);
      // Compared with == and without a tolerance, as the point has to come back unchanged.
      EXPECT_EQ(app.input().touches[0].position, p) << l.w << "x" << l.h << " at " << p.x << ", " << p.y;
      host.Pointer(host.PointerAt(Type::Up, 2, p));
      // Two frames after the release: the first shows the touch as ended, the second clears it, so
      // the next point again finds exactly one touch.
      ASSERT_TRUE(host.Iterate(kFrame));
      ASSERT_TRUE(host.Iterate(kFrame));
    }
  }
}

}  // namespace
}  // namespace engine
