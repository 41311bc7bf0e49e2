/*
 * Drives the tween components frame by frame and checks transforms, colours and events at chosen
 * times. These components start from their fields when they are enabled, so Make and the
 * BuildScope blocks fill the fields in first; Run then advances the app in steps of 1/60 s. The
 * sections take scaling, fading, moving and rotating in turn and look at delays, easing, repeats,
 * completion events and what disabling leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "presentation/TweenAlphaLoop.hpp"
#include "presentation/TweenAlphaOnce.hpp"
#include "presentation/TweenMoveAndReturn.hpp"
#include "presentation/TweenMoveOnce.hpp"
#include "presentation/TweenMoveOnceVector.hpp"
#include "presentation/TweenPathMoveDefault.hpp"
#include "presentation/TweenRotate.hpp"
#include "presentation/TweenScale.hpp"

using namespace game;

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1 / 60.f;

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    // The rotation tests count exact occurrences of a log line, so lines from earlier tests have
    // to go.
    engine::Debug::ClearRecord();
  }
  // A component whose fields are set before it is enabled, as a scene builds it.
  template <class T, class F>
  T* Make(const char* name, F&& configure) {
    // Objects made inside the scope are enabled when it ends, after configure has run. Without it,
    // AddComponent would start the tween with default fields.
    engine::App::BuildScope scope(app);
    GameObject* go = app.CreateGameObject(name);
    T* c = go->AddComponent<T>();
    configure(*c);
    return c;
  }
  // Stops a hair early, so rounding in the summed frame times can't add a step: Run(0.5f) is 30
  // frames.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) app.Step(kFrame);
  }
  float Now() const { return float(app.time()); }

  engine::App app;
};

// ---- TweenScale ----

TEST_F(MotionTest, TweenScaleRepeatPulsesOutAndBack) {
  // A pulse is 0.25 s out and 0.25 s back. The first starts after initialDelay at 1 s and the
  // others follow every repeatDelay of 2 s, at 3 s and 5 s.
  auto* s = Make<TweenScale>("Hint", [](TweenScale& c) {
    c.scaleTo = {1.2f, 1.2f, 1};
    c.isRepeatDelay = true;
    c.initialDelay = 1;
    c.repeatDelay = 2;
    c.scaleTime = 0.25f;
    c.easeType = engine::Ease::Linear;
  });
  engine::Transform* t = s->transform();
  EXPECT_EQ(s->originalScale, (Vector3{1, 1, 1}));
  struct Sample {
    float time, scale;
  };
  std::vector<Sample> samples;
  // Six seconds take in the end of the third pulse at 5.5 s.
  for (int i = 0; i < 6 * 60; ++i) {
    app.Step(kFrame);
    samples.push_back({Now(), t->localScale.x});
  }
  // Gives the scale at the first sampled frame not earlier than the asked time. The -1 for a time
  // past the run matches no expected scale, so a wrong time fails instead of passing unnoticed.
  auto at = [&](float when) {
    for (const Sample& s : samples)
      if (s.time >= when - 1e-4f) return s.scale;
    return -1.0f;
  };
  const float pulses[] = {1, 3, 5};
  for (float start : pulses) {
    SCOPED_TRACE(start);
    EXPECT_FLOAT_EQ(at(start - 0.1f), 1);  // resting before the pulse
    Sample peak{0, 0};
    for (const Sample& s : samples)
      if (s.time >= start - 1e-4f && s.time < start + 0.5f && s.scale > peak.scale) peak = s;
    EXPECT_NEAR(peak.scale, 1.2f, 1e-4f);  // out at +0.25 s
    // Samples fall on frame boundaries, so the highest one may lie a frame to either side of the
    // true peak.
    EXPECT_NEAR(peak.time, start + 0.25f, 1.5f * kFrame);
    EXPECT_FLOAT_EQ(at(start + 0.5f + 2 * kFrame), 1);  // back at +0.5 s
  }
  // Nothing between the pulses.
  EXPECT_FLOAT_EQ(at(2.0f), 1);
  EXPECT_FLOAT_EQ(at(4.0f), 1);
}

TEST_F(MotionTest, TweenScaleDisabledMidTweenResetsWithoutItsEvent) {
  struct Case {
    bool resetOnDisable;
    bool expectOriginal;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.resetOnDisable);
    int events = 0;
    auto* s = Make<TweenScale>("Panel", [&](TweenScale& t) {
      t.scaleTo = {2, 2, 1};
      t.scaleTime = 1;
      t.resetOnDisable = c.resetOnDisable;
      // Completion events are allowed here, so a count of 0 at the end shows that the disabled
      // tween never completed, not that its event was switched off.
      t.completeCallbackAllowed = true;
      t.completeEvent.AddListener([&] { ++events; });
    });
    Run(0.5f);
    // Halfway through a one-second tween from 1 to 2, so the scale is well off both ends and a
    // reset can be told from a tween left where it was.
    float mid = s->transform()->localScale.x;
    ASSERT_GT(mid, 1.1f);
    s->gameObject()->SetActive(false);
    if (c.expectOriginal)
      EXPECT_EQ(s->transform()->localScale, (Vector3{1, 1, 1}));
    else
      EXPECT_FLOAT_EQ(s->transform()->localScale.x, mid);
    float after = s->transform()->localScale.x;
    Run(1.0f);
    EXPECT_FLOAT_EQ(s->transform()->localScale.x, after);  // killed, not finished
    EXPECT_EQ(events, 0);
  }
}

TEST_F(MotionTest, TweenScaleLoopRaisesItsEventOnceWhenAllowed) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    int events = 0;
    float scaleAtEvent = 0;
    // Declared ahead of Make because the listener captures it by reference. It is still null while
    // the fields are being set and is filled in by the time the event fires.
    TweenScale* s = nullptr;
    s = Make<TweenScale>("Badge", [&](TweenScale& t) {
      t.scaleTo = {2, 2, 1};
      t.scaleTime = 0.5f;
      t.loop = true;
      // Two yoyo loops are one trip out and one back, 0.5 s each. At 0.75 s the tween is on its
      // way back and has raised nothing; the event is due once, at 1 s.
      t.loopCount = 2;
      t.loopType = engine::LoopType::Yoyo;
      t.completeCallbackAllowed = allowed;
      t.completeEvent.AddListener([&] {
        ++events;
        scaleAtEvent = s->transform()->localScale.x;
      });
    });
    Run(0.75f);
    EXPECT_EQ(events, 0);  // out only
    Run(1.0f);
    EXPECT_EQ(events, allowed ? 1 : 0);
    if (allowed) {
      EXPECT_FLOAT_EQ(scaleAtEvent, 1);  // after going out and back
    }
    EXPECT_FLOAT_EQ(s->transform()->localScale.x, 1);
  }
}

TEST_F(MotionTest, TweenScaleRunWaitsItsInitialDelayAndTakesTheScaleAtEachEnable) {
  auto* s = Make<TweenScale>("Pop", [](TweenScale& t) {
    t.scaleTo = {1, 1, 1};
    t.scaleTime = 0.2f;
    t.initialDelay = 0.5f;
  });
  // The scale changes after the first enable, so switching off and on has to take (0, 0, 1) as the
  // new original and begin the delay again. The tween then runs from 0.5 s to 0.7 s, and the
  // checks fall at 0.4 s and 0.9 s.
  s->transform()->localScale = {0, 0, 1};
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_EQ(s->originalScale, (Vector3{0, 0, 1}));
  Run(0.4f);
  EXPECT_EQ(s->transform()->localScale, (Vector3{0, 0, 1}));
  Run(0.5f);
  EXPECT_EQ(s->transform()->localScale, (Vector3{1, 1, 1}));
}

// ---- fades ----

TEST_F(MotionTest, TweenAlphaLoopFadesTheFirstTargetFound) {
  // The fade picks a single target: a sprite renderer before text, an image before text, and text
  // only when it is alone. In the first two cases the text must therefore keep its alpha of 1.
  enum Parts { SpriteAndText, ImageAndText, TextOnly };
  struct Case {
    const char* name;
    Parts parts;
  };
  const Case cases[] = {
      {"sprite renderer over text", SpriteAndText}, {"image over text", ImageAndText}, {"text alone", TextOnly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SpriteRenderer* sprite = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    // The parts exist before the fade is created, which looks them up then.
    GameObject* go;
    {
      engine::App::BuildScope scope(app);
      go = app.CreateGameObject(c.name);
      if (c.parts == SpriteAndText) sprite = go->AddComponent<engine::SpriteRenderer>();
      if (c.parts == ImageAndText) image = go->AddComponent<engine::Image>();
      text = go->AddComponent<engine::Text>();
      auto* a = go->AddComponent<TweenAlphaLoop>();
      a->duration = 0.5f;
      a->finalAlpha = 0.2f;
    }
    Run(0.5f);  // the end of the forward fade
    float textAlpha = text->color.a;
    if (sprite) {
      EXPECT_NEAR(sprite->color.a, 0.2f, 0.02f);
      EXPECT_FLOAT_EQ(textAlpha, 1);
    } else if (image) {
      EXPECT_NEAR(image->color.a, 0.2f, 0.02f);
      EXPECT_FLOAT_EQ(textAlpha, 1);
    } else {
      EXPECT_NEAR(textAlpha, 0.2f, 0.02f);
    }
  }
}

TEST_F(MotionTest, TweenAlphaLoopGoesBackAndForthWithItsOwnDelays) {
  engine::SpriteRenderer* sprite;
  {
    engine::App::BuildScope scope(app);
    GameObject* go = app.CreateGameObject("Pulse");
    sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->color.a = 0.9f;
    // The forward fade runs from 0.25 s to 0.75 s, the return from 1.75 s to 2.25 s, and the next
    // forward fade starts at 2.5 s. The Run calls add up to 0.2, 0.8, 1.7, 2.3, 2.5 and 3.0 s, so
    // each check falls inside a known phase.
    auto* a = go->AddComponent<TweenAlphaLoop>();
    a->duration = 0.5f;
    a->initialDelay = 0.25f;
    a->returnDelay = 1.0f;
    a->finalAlpha = 0.1f;
    a->easeType = engine::Ease::Linear;
  }
  Run(0.2f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.9f);  // the forward delay
  Run(0.6f);
  EXPECT_NEAR(sprite->color.a, 0.1f, 1e-4f);  // forward done at 0.75 s
  Run(0.9f);
  EXPECT_NEAR(sprite->color.a, 0.1f, 1e-4f);  // waiting the return delay until 1.75 s
  Run(0.6f);
  EXPECT_NEAR(sprite->color.a, 0.9f, 1e-4f);  // back by 2.25 s
  Run(0.2f);
  EXPECT_NEAR(sprite->color.a, 0.9f, 1e-4f);  // the next forward waits initialDelay again
  Run(0.5f);
  EXPECT_LT(sprite->color.a, 0.8f);
}

TEST_F(MotionTest, TweenAlphaLoopDisabledPutsTheAlphaBack) {
  struct Case {
    bool resetOnDisable;
    float expect;
  };
  // The sprite starts at 0.6. With resetOnDisable the alpha goes to full, 1, and not to where it
  // began; without it, the starting 0.6 comes back. In neither case does it stay at the half-faded
  // value.
  for (Case c : {Case{true, 1.0f}, Case{false, 0.6f}}) {
    SCOPED_TRACE(c.resetOnDisable);
    engine::SpriteRenderer* sprite;
    TweenAlphaLoop* a;
    {
      engine::App::BuildScope scope(app);
      GameObject* go = app.CreateGameObject("Fade");
      sprite = go->AddComponent<engine::SpriteRenderer>();
      sprite->color.a = 0.6f;
      a = go->AddComponent<TweenAlphaLoop>();
      a->duration = 1;
      a->finalAlpha = 0;
      a->resetOnDisable = c.resetOnDisable;
    }
    Run(0.5f);
    ASSERT_LT(sprite->color.a, 0.5f);
    a->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(sprite->color.a, c.expect);
    Run(0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, c.expect);  // its tweens are gone
  }
}

TEST_F(MotionTest, TweenAlphaOnceFadesAndReportsAndIgnoresDisable) {
  int events = 0;
  engine::Image* image;
  TweenAlphaOnce* a;
  {
    engine::App::BuildScope scope(app);
    GameObject* go = app.CreateGameObject("Panel");
    image = go->AddComponent<engine::Image>();
    a = go->AddComponent<TweenAlphaOnce>();
    a->duration = 0.5f;
    a->initialDelay = 0.2f;
    a->finalAlpha = 0;
    a->CompleteEvent.AddListener([&] { ++events; });
  }
  Run(0.4f);
  // At 0.4 s the fade is 0.2 s into its 0.5 s. Unlike TweenAlphaLoop, this component leaves its
  // tween running when disabled, so it still reaches 0 at 0.7 s and raises its event.
  a->gameObject()->SetActive(false);  // the fade goes on
  Run(0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_EQ(events, 1);
}

TEST_F(MotionTest, FadesWithoutTargetsDoNothing) {
  auto* loop = Make<TweenAlphaLoop>("Empty", [](TweenAlphaLoop& a) { a.duration = 0.1f; });
  auto* once = Make<TweenAlphaOnce>("Empty2", [](TweenAlphaOnce& a) { a.duration = 0.1f; });
  Run(0.3f);
  // Disabling runs the clean-up as well, which has to cope with there being no target and no
  // tween.
  loop->gameObject()->SetActive(false);
  once->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
}

// ---- moves ----

TEST_F(MotionTest, TweenMoveOnceGoesToItsTargetsLocalPosition) {
  int events = 0;
  GameObject* home = app.CreateGameObject("Home");
  home->transform()->localPosition = {3, 4, 0};
  auto* m = Make<TweenMoveOnce>("Body", [&](TweenMoveOnce& c) {
    c.target = home->transform();
    // The delay and the duration put the arrival at 0.75 s; the checks look at 0.2 s, before it
    // moves, and at 0.9 s.
    c.duration = 0.5f;
    c.initialDelay = 0.25f;
    c.CompleteEvent.AddListener([&] { ++events; });
  });
  Run(0.2f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{0, 0, 0}));
  Run(0.7f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{3, 4, 0}));
  EXPECT_EQ(events, 1);
}

TEST_F(MotionTest, TweenMoveOnceVectorMovesByItsOffsetFromWhereItStands) {
  auto* m = Make<TweenMoveOnceVector>("Card", [](TweenMoveOnceVector& c) {
    // An offset, not a destination. The start is read when the move begins, after the card was put
    // at (1, 1, 0), so it ends at (1, 1 - 2, 0) = (1, -1, 0).
    c.target = {0, -2, 0};
    c.duration = 0.3f;
  });
  m->transform()->localPosition = {1, 1, 0};  // moved before the delayed move runs
  Run(0.5f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{1, -1, 0}));
}

TEST_F(MotionTest, TweenMoveAndReturnStaysThenComesBack) {
  int events = 0;
  auto* m = Make<TweenMoveAndReturn>("Pointer", [&](TweenMoveAndReturn& c) {
    // Out by 0.5 s, still until 1.5 s and home by 2 s. The checks at 0.6, 1.4 and 2.2 s catch it
    // away, still away and back, and the event comes only with the return.
    c.targetPos = {5, 0, 0};
    c.moveTime = 0.5f;
    c.stayTime = 1;
    c.CompleteEvent.AddListener([&] { ++events; });
  });
  Run(0.6f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{5, 0, 0}));
  Run(0.8f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{5, 0, 0}));  // staying
  EXPECT_EQ(events, 0);
  Run(0.8f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{0, 0, 0}));
  EXPECT_EQ(events, 1);
  // Long enough for another whole trip of 2 s, so a repeat would raise the count to 2.
  Run(3);
  EXPECT_EQ(events, 1);  // once per enable
}

TEST_F(MotionTest, TweenPathMoveDefaultMeasuresEachEnableFromWhereItStands) {
  auto* m = Make<TweenPathMoveDefault>("Demo", [](TweenPathMoveDefault& c) {
    // One cycle takes 2 s: out, stay, back and rest, 0.5 s each. The checks at 0.6, 1.6 and 2.6 s
    // fall in the stay, in the rest and in the stay of the second cycle.
    c.targetPos = {2, 0, 0};
    c.moveTime = 0.5f;
    c.stayTime = 0.5f;
    c.easeType = engine::Ease::Linear;
  });
  Run(0.6f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{2, 0, 0}));
  Run(1.0f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{0, 0, 0}));  // back after resting
  Run(1.0f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{2, 0, 0}));  // and out again: without end
  m->gameObject()->SetActive(false);
  // Moved while disabled, so the next enable has to read a new startPos. The destination becomes
  // 10 + 2 = 12; if targetPos were overwritten with that sum, every further enable would add to
  // the offset.
  m->transform()->localPosition = {10, 5, 0};
  m->gameObject()->SetActive(true);
  EXPECT_EQ(m->startPos, (Vector3{10, 5, 0}));
  EXPECT_EQ(m->targetPos, (Vector3{2, 0, 0}));  // the authored offset is kept
  Run(0.6f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{12, 5, 0}));
}

TEST_F(MotionTest, TweenPathMoveDefaultEndsItsCycleWhenDisabled) {
  auto* m = Make<TweenPathMoveDefault>("Demo", [](TweenPathMoveDefault& c) {
    c.targetPos = {2, 0, 0};
    c.moveTime = 0.5f;
    c.stayTime = 0.2f;
  });
  Run(0.25f);
  m->gameObject()->SetActive(false);  // the running tween finishes, then nothing follows
  Run(0.5f);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{2, 0, 0}));
  // The return would need 0.2 s of stay and 0.5 s of movement, so two seconds are plenty for it to
  // show if the cycle were still alive.
  Run(2);
  EXPECT_EQ(m->transform()->localPosition, (Vector3{2, 0, 0}));
}

TEST_F(MotionTest, TweenPathMoveDefaultPausesResumesAndFlips) {
  auto* m = Make<TweenPathMoveDefault>("Demo", [](TweenPathMoveDefault& c) {
    c.targetPos = {4, 0, 0};
    c.moveTime = 1;
    c.easeType = engine::Ease::Linear;
  });
  Run(0.5f);
  m->PauseTween();
  // The pace is 4 units per second, so the pause comes near x = 2, well away from both ends.
  float x = m->transform()->localPosition.x;
  Run(0.5f);
  EXPECT_FLOAT_EQ(m->transform()->localPosition.x, x);
  m->PlayTween();
  // Resuming carries on from the paused spot. A tween started over from 0 would be at about 0.8
  // after this time and fail the comparison.
  Run(0.2f);
  EXPECT_GT(m->transform()->localPosition.x, x);
  m->InvertScaleX();
  EXPECT_EQ(m->transform()->localScale, (Vector3{-1, 1, 1}));
}

// ---- rotation ----

TEST_F(MotionTest, TweenRotateWithoutLoopIgnoresDelayAndEase) {
  auto* r = Make<TweenRotate>("Arrow", [](TweenRotate& c) {
    c.rotation = {0, 0, 90};
    c.duration = 1;
    // With loop off this delay must have no effect: if it counted, the angle would still be 0 at
    // both checks.
    c.initialDelay = 5;
    c.easeType = engine::Ease::InExpo;  // would barely move by half time
  });
  app.Step(kFrame);  // the zero-delay call runs in the next frame
  Run(0.5f);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, about 67.5 of the 90 degrees and inside the
  // bounds of 60 and 80. InExpo would stand near 3 degrees.
  float z = r->transform()->localEulerAngles.z;
  // The default out-quad ease is most of the way there at half time.
  EXPECT_GT(z, 60);
  EXPECT_LT(z, 80);
  Run(1);
  EXPECT_NEAR(r->transform()->localEulerAngles.z, 90, 1e-3f);
  EXPECT_EQ(engine::Debug::Count("Rotate Complete Callback"), 1);
}

TEST_F(MotionTest, TweenRotateLoopsBetweenItsStartAndTheRotation) {
  auto* r = Make<TweenRotate>("Burst", [](TweenRotate& c) {
    // After the delay the angle goes from 0 to 40 between 0.5 s and 1 s and is back at 1.5 s. At
    // 80 degrees per second a frame is about 1.3 degrees, which the tolerance of 1.5 allows for.
    c.rotation = {0, 0, 40};
    c.duration = 0.5f;
    c.initialDelay = 0.5f;
    c.loop = true;
    c.easeType = engine::Ease::Linear;
  });
  Run(0.4f);
  EXPECT_FLOAT_EQ(r->transform()->localEulerAngles.z, 0);  // its delay
  Run(0.6f);
  EXPECT_NEAR(r->transform()->localEulerAngles.z, 40, 1.5f);
  Run(0.5f);
  EXPECT_NEAR(r->transform()->localEulerAngles.z, 0, 1.5f);
  Run(5);
  EXPECT_EQ(engine::Debug::Count("Rotate Complete Callback"), 0);  // endless
  r->gameObject()->SetActive(false);
  // The angle at this moment depends on the frame, so the test takes whatever it is and only asks
  // that it no longer changes once the object is disabled.
  float z = r->transform()->localEulerAngles.z;
  Run(0.5f);
  EXPECT_FLOAT_EQ(r->transform()->localEulerAngles.z, z);
}

}  // namespace
