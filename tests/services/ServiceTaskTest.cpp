/*
 * Checks that work chained to a task with Then waits for a frame: completing or failing the task
 * leaves it pending, and the next Step runs it and finishes the task that Then returned. The
 * continuation receives the finished task, and what it throws becomes the fault text of the
 * returned one.
 */
#include "sdk/ServiceTask.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(ServiceTask, ContinuationsRunOnTheMainThreadInALaterFrameNeverInPlace) {
  engine::App app;
  sdk::ServiceTask<int> task;
  std::vector<int> seen;
  auto next = task.Then([&](const sdk::ServiceTask<int>& t) { seen.push_back(t.Result()); });
  task.Complete(7);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(next.IsCompleted());
  app.Step(1 / 60.f);
  EXPECT_EQ(seen, (std::vector<int>{7}));
  EXPECT_TRUE(next.IsCompleted());
  EXPECT_FALSE(next.IsFaulted());
  // A continuation added after completion waits for a frame as well.
  task.Then([&](const sdk::ServiceTask<int>&) { seen.push_back(8); });
  EXPECT_EQ(seen.size(), 1u);
  app.Step(1 / 60.f);
  EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

TEST(ServiceTask, AFailureAndAThrowingContinuationAreFaultsNotCrashes) {
  engine::App app;
  sdk::ServiceTask<sdk::Done> task;
  bool sawFault = false;
  auto next = task.Then([&](const sdk::ServiceTask<sdk::Done>& t) {
    sawFault = t.IsFaulted() && t.Fault() == "no network";
    throw std::runtime_error("continuation broke");
  });
  task.Fail("no network");
  task.Complete(sdk::Done{});  // a finished task stays as it finished
  app.Step(1 / 60.f);
  EXPECT_TRUE(sawFault);
  EXPECT_TRUE(next.IsFaulted());
  EXPECT_EQ(next.Fault(), "continuation broke");
}

TEST(ServiceTask, WorkForAnAppThatHasGoneIsDropped) {
  auto app = std::make_unique<engine::App>();
  sdk::ServiceTask<int> task;
  bool ran = false;
  task.Then([&](const sdk::ServiceTask<int>&) { ran = true; });
  app.reset();
  // A second App is running before Complete is called, so the test also shows that a continuation
  // stays tied to the App it was added under.
  engine::App other;
  task.Complete(1);
  other.Step(1 / 60.f);
  EXPECT_FALSE(ran);
}
