/*
 * Steps an app through four frames with the middle two held, and checks that the frame count runs
 * on while the renderer sees just frames 1 and 4.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/App.hpp"

namespace {
struct CountingRenderer : engine::RenderBackend {
  std::vector<long long> frames;
  void Render(engine::App& app) override { frames.push_back(app.frameCount()); }
};
}  // namespace

TEST(FrameHold, HeldFramesAreSteppedButNotDrawn) {
  engine::App app;
  CountingRenderer r;
  app.SetRenderer(&r);
  app.Step(1 / 60.f);
  app.HoldFrames(true);
  app.Step(1 / 60.f);
  app.Step(1 / 60.f);
  EXPECT_EQ(app.frameCount(), 3);
  app.HoldFrames(false);
  app.Step(1 / 60.f);
  EXPECT_EQ(r.frames, (std::vector<long long>{1, 4}));
}
