/*
 * Checks that work posted to an App's queue, from any thread, runs in order inside Step, and that
 * work under way is counted.
 */
#include "engine/MainThreadQueue.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/App.hpp"

namespace engine {

TEST(MainThreadQueue, RunsWorkFromOtherThreadsInOrderInTheFrameLoop) {
  App app;
  std::vector<int> ran;
  // The worker only posts; the pushes to ran happen in Step on the test's thread, after the join,
  // so ran needs no lock.
  std::thread worker([queue = app.mainThread(), &ran] {
    for (int i = 0; i < 3; ++i) queue->Post([&ran, i] { ran.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs outside the frame loop";
  EXPECT_EQ(app.mainThread()->pending(), 3u);
  app.Step(1 / 60.f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(app.mainThread()->pending(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame) {
  App app;
  std::vector<long long> frames;
  auto queue = app.mainThread();
  queue->Post([&] {
    frames.push_back(app.frameCount());
    // Posted from inside a running item, so it must wait for frame 2.
    queue->Post([&] { frames.push_back(app.frameCount()); });
  });
  app.Step(1 / 60.f);
  app.Step(1 / 60.f);
  EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
}

TEST(MainThreadQueue, CountsWorkUnderWay) {
  MainThreadQueue q;
  EXPECT_FALSE(q.workInFlight());
  q.WorkStarted();
  q.WorkStarted();
  q.WorkFinished();
  // Two starts and one finish leave one piece outstanding, so a plain flag would fail here.
  EXPECT_TRUE(q.workInFlight());
  q.WorkFinished();
  EXPECT_FALSE(q.workInFlight());
}

}  // namespace engine
