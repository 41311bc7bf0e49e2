/*
 * Steps an App frame by frame and checks the values that tweens set, the frame on which they end
 * and how often their callbacks run. Calls such as LocalMoveXTo return a Tween handle whose
 * settings can be chained; the target itself moves only when the App steps. The static Tweens
 * calls kill, pause or play by target and count what is left. Expected values follow from frame
 * counts, at 60 frames per second unless a test sets its own rate.
 */
#include "engine/Tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  // Steps whole frames at 60 per second.
  void Run(float seconds) {
    // Rounded, because truncating a product just under a whole number would lose a frame.
    int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) app.Step(kFrame);
  }
  Transform* MakeTransform(const char* name = "Thing") { return app.CreateGameObject(name)->transform(); }

  App app;
};

TEST_F(TweenTest, OrthoSizeWithOutBackOvershootsAndLandsExactlyOnTargetAtTheEnd) {
  auto* cam = app.CreateGameObject("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 5;
  int completions = 0;
  Tween t = OrthoSizeTo(cam, 7, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
  float peak = 0;
  // Frames 1 to 17 are all before the end. OutBack goes past the target and comes back, so the
  // peak must exceed 7, yet no frame before the last may sit exactly on it.
  for (int frame = 1; frame <= 17; ++frame) {
    app.Step(kFrame);
    peak = std::max(peak, cam->orthographicSize);
    EXPECT_NE(cam->orthographicSize, 7.0f) << "frame " << frame;
  }
  EXPECT_GT(peak, 7.0f);
  EXPECT_TRUE(t.IsActive());
  app.Step(kFrame);  // 18 frames = 0.3 s
  EXPECT_EQ(cam->orthographicSize, 7.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  // Later frames must neither move the value nor report completion again.
  Run(0.5f);
  EXPECT_EQ(cam->orthographicSize, 7.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, EndsOnTheFrameThatReachesItsDurationAtAnyFrameRate) {
  // 1/50 s rounds down in float, so 15 frames sum to a hair under 0.3 s; they still end it.
  struct Rate {
    float frame;
    int frames;
  };
  for (Rate r : {Rate{1 / 50.f, 15}, Rate{1 / 60.f, 18}, Rate{1 / 30.f, 9}, Rate{0.1f, 3}}) {
    SCOPED_TRACE(r.frame);
    App local;
    auto* cam = local.CreateGameObject("Main Camera")->AddComponent<Camera>();
    Tween t = OrthoSizeTo(cam, 7, 0.3f).SetEase(Ease::OutBack);
    // Stops one frame short, where the tween must still be active: the slack that absorbs rounding
    // may not end it a frame early.
    for (int f = 1; f < r.frames; ++f) local.Step(r.frame);
    EXPECT_TRUE(t.IsActive());
    local.Step(r.frame);
    EXPECT_EQ(cam->orthographicSize, 7.0f);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Transform* t = MakeTransform();
  LocalMoveXTo(t, 10, 1);
  Run(0.5f);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, so 7.5 of 10.
  EXPECT_NEAR(t->localPosition.x, 7.5f, 1e-4f);
  Run(0.5f);
  EXPECT_EQ(t->localPosition.x, 10.0f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  Transform* t = MakeTransform();
  Tween tw = LocalMoveXTo(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_EQ(t->localPosition.x, 0.0f);
  EXPECT_TRUE(tw.IsActive());
  t->localPosition.x = 4;  // moved during the delay: the tween starts from here
  // The rest of the delay, then half of the duration.
  Run(0.25f + 0.5f);
  // Halfway from 4 to 10. Had the start been taken when the tween was made, this would be 5.
  EXPECT_NEAR(t->localPosition.x, 7.0f, 1e-4f);
  Run(0.5f);
  EXPECT_EQ(t->localPosition.x, 10.0f);
}

// One row of the loop table. Each probe time falls in the middle of a loop, where linear easing
// has covered half of that loop's way.
struct LoopCase {
  const char* name;
  LoopType type;
  int count;
  float probeAt;     // seconds
  float probeValue;  // value then
  float endsAt;      // seconds until completion
  float endValue;
};

TEST_F(TweenTest, LoopsRepeatByKindAndCompleteOnceAfterTheLast) {
  // Linear 0 -> 1 over 0.5 s per loop.
  const LoopCase cases[] = {
      {"restart x3", LoopType::Restart, 3, 1.25f, 0.5f, 1.5f, 1},
      {"yoyo x2 goes out and back", LoopType::Yoyo, 2, 0.75f, 0.5f, 1.0f, 0},
      {"yoyo x3 ends out", LoopType::Yoyo, 3, 1.25f, 0.5f, 1.5f, 1},
      {"incremental x2", LoopType::Incremental, 2, 0.75f, 1.5f, 1.0f, 2},
      {"incremental x3", LoopType::Incremental, 3, 1.25f, 2.5f, 1.5f, 3},
      {"zero loops count as one", LoopType::Restart, 0, 0.25f, 0.5f, 0.5f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    App local;
    Transform* t = local.CreateGameObject("Looper")->transform();
    int completions = 0;
    // Starts at a value no row expects, and is set inside the callback to show that the target
    // already holds its end value when completion is reported.
    float valueAtCompletion = -1;
    Tween tw = LocalMoveXTo(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] {
      ++completions;
      valueAtCompletion = t->localPosition.x;
    });
    // Incremental x3 is probed at 1.25 s, frame 75: two finished loops add 2 and half of the third
    // adds 0.5, giving 2.5. Yoyo x2 at 0.75 s is halfway back, at 0.5.
    int probeFrames = int(std::lround(c.probeAt * 60));
    int endFrames = int(std::lround(c.endsAt * 60));
    // Runs 30 frames past the end, so a second completion or a late change of value would be
    // noticed.
    for (int f = 1; f <= endFrames + 30; ++f) {
      local.Step(kFrame);
      if (f == probeFrames) {
        EXPECT_NEAR(t->localPosition.x, c.probeValue, 1e-4f);
      }
      if (f == endFrames - 1) {
        EXPECT_EQ(completions, 0);
      }
      if (f == endFrames) {
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(t->localPosition.x, c.endValue);
      }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(valueAtCompletion, c.endValue);
    EXPECT_EQ(t->localPosition.x, c.endValue);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Transform* t = MakeTransform();
  int completions = 0;
  Tween tw = ScaleTo(t, 2, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Run(10.25f);  // twenty loops and half of the next, which goes out again
  EXPECT_TRUE(tw.IsActive());
  EXPECT_NEAR(t->localScale.x, 1.5f, 1e-3f);
  // Kill returns how many tweens it stopped. It is the only way this one ends, and it does not
  // count as completion.
  EXPECT_EQ(Tweens::Kill(t), 1);
  EXPECT_FALSE(tw.IsActive());
  Run(1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AKilledTweenNeverCompletesAndStaysWhereItWas) {
  Transform* t = MakeTransform();
  int completions = 0;
  Tween tw = LocalMoveTo(t, {4, 4, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Run(0.5f);
  Tweens::Kill(t);
  // A kill neither jumps to the end value nor goes back to the start, so this copy must still
  // match a second later.
  Vector3 where = t->localPosition;
  EXPECT_NEAR(where.x, 2, 1e-4f);
  Run(1);
  EXPECT_EQ(t->localPosition, where);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, KillPauseAndPlayByTargetReachOnlyThatTargetsTweens) {
  Transform* a = MakeTransform("A");
  Transform* b = MakeTransform("B");
  int completionsA = 0, completionsB = 0;
  LocalMoveXTo(a, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completionsA; });
  ScaleTo(a, 3, 1).SetEase(Ease::Linear).OnComplete([&] { ++completionsA; });
  LocalMoveXTo(b, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completionsB; });
  Run(0.25f);

  // a has a move and a scale, so calls by this target count 2, while b's tween runs on.
  EXPECT_EQ(Tweens::Pause(a), 2);
  float frozen = a->localPosition.x;
  Run(0.5f);
  EXPECT_EQ(a->localPosition.x, frozen);
  // Paused tweens still count as active, but not as playing.
  EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 3);
  EXPECT_NEAR(b->localPosition.x, 0.75f, 1e-4f);

  EXPECT_EQ(Tweens::Play(a), 2);
  Run(0.5f);  // paused time does not count
  // 0.25 s before the pause and 0.5 s after it make 0.75.
  EXPECT_NEAR(a->localPosition.x, 0.75f, 1e-4f);
  // b was not paused and has had 1.25 s, more than its duration of 1 s.
  EXPECT_EQ(completionsB, 1);

  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  Run(1);
  EXPECT_EQ(completionsA, 0);
  // The earlier kill left nothing to find for this target.
  EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDroppedWithoutCallbacks) {
  GameObject* go = app.CreateGameObject("Doomed");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  int completions = 0;
  Tween move = LocalMoveXTo(go->transform(), 1, 1).OnComplete([&] { ++completions; });
  // This tween targets a component, the other one the transform; both have to end with the game
  // object that holds them.
  Tween fade = FadeTo(sprite, 0, 1).OnComplete([&] { ++completions; });
  Run(0.25f);
  app.Destroy(go);
  app.Step(kFrame);  // the destroy takes effect at the end of this frame
  Run(2);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, FastRotationTakesTheShortWayAndEndsOnTheGivenAngle) {
  Transform* t = MakeTransform();
  // From 350 to 10 the short way is 20 degrees through zero, so the angle must stay within 10
  // degrees of zero throughout.
  t->localEulerAngles.z = 350;
  LocalRotateTo(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
  for (int f = 1; f <= 60; ++f) {
    app.Step(kFrame);
    // The signed difference treats 355 and -5 alike, so the check does not depend on how the angle
    // is written in between.
    float fromZero = math::DeltaAngle(0, t->localEulerAngles.z);
    EXPECT_LE(std::abs(fromZero), 10.001f) << "frame " << f << ": " << t->localEulerAngles.z;
    if (f == 30) {
      EXPECT_NEAR(fromZero, 0, 1e-3f);
    }
  }
  EXPECT_EQ(t->localEulerAngles.z, 10.0f);
}

// from and to are z angles in degrees, and to may lie outside 0..360.
struct RotateCase {
  const char* name;
  float from, to;
  float atHalf;  // z after half the time, linear ease
  float atEnd;
};

TEST_F(TweenTest, RotationsTakeTheShortWay) {
  // In the second row 270 is reached by turning to -90, so half time reads -45 while the final
  // angle is still written as 270. In the third, 390 is a whole turn past 30, so the object stands
  // still and then ends on the number 390.
  const RotateCase cases[] = {
      {"turns back across zero", 10, 350, 0, 350},
      {"turns back rather than 270 degrees forward", 0, 270, -45, 270},
      {"a whole turn is no turn", 30, 390, 30, 390},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = MakeTransform();
    t->localEulerAngles.z = c.from;
    LocalRotateTo(t, {0, 0, c.to}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Compared as a difference of angles, since -45 may also be stored as 315.
    EXPECT_NEAR(math::DeltaAngle(c.atHalf, t->localEulerAngles.z), 0, 1e-3f) << t->localEulerAngles.z;
    Run(0.5f);
    // Compared as a plain number: the tween must end on the angle it was given, not on an
    // equivalent one.
    EXPECT_EQ(t->localEulerAngles.z, c.atEnd);
  }
}

TEST_F(TweenTest, WorldMoveAndRotateAccountForTheParent) {
  Transform* parent = MakeTransform("Parent");
  parent->localPosition = {10, 0, 0};
  parent->localEulerAngles.z = 90;
  Transform* child = MakeTransform("Child");
  child->SetParent(parent);
  // World (10, 5) lies 5 units above the parent at (10, 0).
  MoveTo(child, {10, 5, 0}, 0.5f);
  RotateTo(child, {0, 0, 180}, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(child->position().x, 10, 1e-4f);
  EXPECT_NEAR(child->position().y, 5, 1e-4f);
  EXPECT_NEAR(child->localPosition.x, 5, 1e-4f);  // the parent's turn maps world y to local x
  EXPECT_NEAR(child->eulerAngles().z, 180, 1e-4f);
  // World 180 less the parent's 90.
  EXPECT_NEAR(child->localEulerAngles.z, 90, 1e-4f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
  Transform* cam = MakeTransform("Main Camera");
  cam->localPosition = {1, 2, -10};
  Tween shake = ShakePosition(cam, 0.5f, 0.2f, 10, 15, false, true);
  bool moved = false;
  // The shake lasts 30 frames, so this loop covers all but the last.
  for (int f = 1; f < 30; ++f) {
    app.Step(kFrame);
    Vector3 d = cam->localPosition - Vector3{1, 2, -10};
    // Without this a shake that did nothing would pass the bounds below.
    moved = moved || d.magnitude() > 0.01f;
    EXPECT_LE(std::abs(d.x), 0.2f + 1e-5f);
    EXPECT_LE(std::abs(d.y), 0.2f + 1e-5f);
    EXPECT_EQ(d.z, 0.0f);
  }
  EXPECT_TRUE(moved);
  app.Step(kFrame);
  // Compared exactly: the end restores the start position instead of leaving a small remainder.
  EXPECT_EQ(cam->localPosition, (Vector3{1, 2, -10}));
  EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, ShakeJoltsFadeOutAndRepeatForTheSameSeed) {
  // Reads the jolts from the tween's core without stepping a frame. The cast relies on
  // ShakePosition having made a ShakeTween, and the deduced return type is a plain vector, so the
  // offsets are copied before the handle goes out of scope.
  auto offsetsOf = [](App& a) {
    Transform* t = a.CreateGameObject("Shaken")->transform();
    Tween s = ShakePosition(t, 1, 1.5f, 10, 90);
    return static_cast<const ShakeTween&>(*s.core()).offsets();
  };
  std::vector<Vector3> first = offsetsOf(app);
  App other;
  // A new App starts from the same random state, so its first shake matches the first one of app.
  std::vector<Vector3> second = offsetsOf(other);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, second);
  // The closing zero offset is what brings the target back to its start.
  EXPECT_EQ(first.back(), Vector3{});
  // Leaves out the final zero. The reach falls from 1.5 at i = 0 to 1.5 * (1 - 8/9), about 0.17,
  // at i = 8.
  for (size_t i = 0; i + 1 < first.size(); ++i) {
    // Each jolt reaches the strength, shrinking jolt by jolt, in the x-y plane.
    float reach = 1.5f * (1 - float(i) / 9);
    EXPECT_NEAR(first[i].magnitude(), reach, 1e-4f);
    EXPECT_EQ(first[i].z, 0.0f);
  }
  other.tweens().SeedRandom(99);
  EXPECT_NE(offsetsOf(other), first);
}

TEST_F(TweenTest, ATweenMadeByACallbackStartsInTheNextFrame) {
  // A chain of tweens shorter than a frame: one link per frame, as a staggered pop-in.
  std::vector<Transform*> items = {MakeTransform("0"), MakeTransform("1"), MakeTransform("2")};
  for (Transform* i : items) i->localScale = {0, 0, 0};
  std::vector<long long> doneAt;
  // A named std::function, because the completion callback has to call it again for the next item.
  std::function<void(size_t)> popIn = [&](size_t i) {
    if (i >= items.size()) return;
    // i is copied because the popIn call that holds it has returned by the time the callback runs.
    // The names captured by reference live until the test ends.
    ScaleTo(items[i], Vector3{1, 1, 0}, 0.01f).SetEase(Ease::OutBounce).OnComplete([&, i] {
      doneAt.push_back(app.frameCount());
      popIn(i + 1);
    });
  };
  popIn(0);
  Run(0.1f);
  // Each tween of 0.01 s fits within one frame of 1/60 s. If a new tween also ran in the frame
  // that made it, all three would finish in frame 1.
  EXPECT_EQ(doneAt, (std::vector<long long>{1, 2, 3}));
  for (Transform* i : items) EXPECT_EQ(i->localScale, (Vector3{1, 1, 0}));
}

TEST_F(TweenTest, RestartingAPulseFromItsCompletionKillsAndStartsFromTheCurrentScale) {
  Transform* button = MakeTransform("Tab");
  // Kills first, so a second press replaces the running pulse instead of adding a tween that works
  // on the same scale.
  auto pulse = [&] {
    Tweens::Kill(button);
    ScaleTo(button, 0.95f, 0.1f).OnComplete([&] {
      Tweens::Kill(button);
      ScaleTo(button, 1, 0.2f);
    });
  };
  pulse();
  Run(0.05f);
  float mid = button->localScale.x;
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, 0.95f);
  pulse();  // pressed again while running
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
  app.Step(kFrame);
  // The new shrink goes on downwards from the current scale, with no jump back to 1.
  EXPECT_LT(button->localScale.x, mid);
  Run(0.1f);
  // Seven frames after the second press: six finish the 0.1 s shrink, and the seventh is the first
  // of the growth, at about 0.958. The tolerance leaves room for that frame.
  EXPECT_NEAR(button->localScale.x, 0.95f, 0.01f);
  Run(0.3f);
  EXPECT_EQ(button->localScale, Vector3::one());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, FadesOfSpritesImagesAndTexts) {
  GameObject* go = app.CreateGameObject("Label");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  auto* image = go->AddComponent<Image>();
  auto* text = go->AddComponent<Text>();
  FadeTo(sprite, 0, 0.5f);
  FadeTo(image, 0.5f, 0.5f);
  // A colour other than white shows that the fade changes alpha alone.
  text->color = Color{1, 0, 0, 1};
  FadeTo(text, 0.25f, 0.5f);
  Run(0.5f);
  EXPECT_EQ(sprite->color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(image->color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(text->color, (Color{1, 0, 0, 0.25f}));
  // Killing by the renderer reaches only the renderer's tweens.
  FadeTo(sprite, 1, 1);
  FadeTo(image, 1, 1);
  // The sprite and the image sit on the same game object, so the target here is the component and
  // not the object.
  EXPECT_EQ(Tweens::Kill(sprite), 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, AZeroDurationFadeAppliesInTheSameFrame) {
  auto* sprite = app.CreateGameObject("Dot")->AddComponent<SpriteRenderer>();
  int completions = 0;
  FadeTo(sprite, 0.3f, 0).OnComplete([&] { ++completions; });
  EXPECT_EQ(sprite->color.a, 1.0f);  // tweens move in the frame's tween phase
  app.Step(kFrame);
  EXPECT_EQ(sprite->color.a, 0.3f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayKillTweensWhileTheyRun) {
  Transform* t = MakeTransform();
  Transform* other = MakeTransform("Other");
  int completions = 0;
  // Equal durations bring all five to their end on the same frame, so the first callback kills
  // tweens that the same pass has yet to finish.
  for (int i = 0; i < 5; ++i)
    ScaleTo(t, 2, 0.1f).OnComplete([&] {
      Tweens::Kill(t);
      Tweens::Kill(other);
    });
  LocalMoveXTo(t, 1, 5).OnComplete([&] { ++completions; });
  LocalMoveXTo(other, 1, 5).OnComplete([&] { ++completions; });
  Run(0.05f);
  // Five scales and two moves.
  EXPECT_EQ(Tweens::TotalActiveTweens(), 7);
  Run(0.05f);  // the first scale to finish kills everything, the other scales included
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  EXPECT_LT(t->localScale.x, 2.0f + 1e-6f);
  Run(5);
  EXPECT_EQ(completions, 0);
  // The move was killed from another target's callback and must not have gone on during the 5
  // seconds.
  EXPECT_LT(other->localPosition.x, 1.0f);
}

TEST_F(TweenTest, HandlesOutliveTheirApp) {
  Tween kept;
  {
    App shortLived;
    Transform* t = shortLived.CreateGameObject("Brief")->transform();
    kept = LocalMoveXTo(t, 1, 1);
    shortLived.Step(kFrame);
    EXPECT_TRUE(kept.IsActive());
  }
  // Destroying the App ends its tweens, while the handle itself can still be asked.
  EXPECT_FALSE(kept.IsActive());
  // Settings on an ended tween have no effect, but they still return a handle to chain on.
  kept.SetDelay(1).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, BadSettingsAreReportedAndIgnored) {
  Transform* t = MakeTransform();
  // Each bad value is replaced rather than refusing the tween: -3 leaves one loop and -1 becomes
  // no delay, so the move still ends after 0.5 s.
  Tween tw = LocalMoveXTo(t, 1, 0.5f).SetLoops(-3).SetDelay(-1);
  EXPECT_TRUE(Debug::Contains("Tween.SetLoops: -3 is not a loop count (-1 repeats without end)"));
  EXPECT_TRUE(Debug::Contains("Tween.SetDelay: -1.000000 is not a delay in seconds; using 0"));
  ScaleTo(t, 3, -2);
  EXPECT_TRUE(Debug::Contains("Tween: -2.000000 is not a duration in seconds; using 0"));
  Run(0.5f);
  EXPECT_FALSE(tw.IsActive()) << "one loop, as if no loop count had been given";
  EXPECT_EQ(t->localPosition.x, 1.0f);
  // The duration of -2 counted as 0, so the scale got there at once. A single number given to
  // ScaleTo applies to all three axes.
  EXPECT_EQ(t->localScale, (Vector3{3, 3, 3}));
}

TEST_F(TweenTest, NullTargetsAndMissingAppGiveEmptyHandles) {
  EXPECT_FALSE(LocalMoveXTo(nullptr, 1, 1).IsActive());
  // The cast picks the Image overload, since a bare nullptr would fit more than one FadeTo.
  // Chaining SetEase shows that an empty handle accepts settings.
  EXPECT_FALSE(FadeTo(static_cast<Image*>(nullptr), 1, 1).SetEase(Ease::Linear).IsActive());
  EXPECT_FALSE(OrthoSizeTo(nullptr, 1, 1).IsActive());
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace engine
