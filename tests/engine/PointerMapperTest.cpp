/*
 * Plays short scripts of pointer events into a mapper and checks the touches it reports. Feed
 * collects what happens between frames and NextFrame turns it into one phase for each finger, so
 * the order of the calls is what is being tested.
 */
#include <gtest/gtest.h>

#include "engine/PointerMapper.hpp"

namespace {
using engine::PointerMapper;
using engine::TouchPhase;
using Type = PointerMapper::Event::Type;

std::vector<TouchPhase> Phases(const std::vector<engine::Touch>& t) {
  std::vector<TouchPhase> out;
  for (auto& x : t) out.push_back(x.phase);
  return out;
}

TEST(PointerMapper, MouseSequenceGivesBeganMovedStationaryEnded) {
  PointerMapper m;
  m.Feed({Type::Down, 0, {10, 10}});
  EXPECT_EQ(Phases(m.NextFrame()), std::vector{TouchPhase::Began});
  m.Feed({Type::Move, 0, {20, 10}});
  m.Feed({Type::Move, 0, {30, 10}});
  auto moved = m.NextFrame();
  ASSERT_EQ(Phases(moved), std::vector{TouchPhase::Moved});
  EXPECT_EQ(moved[0].position, (engine::Vector2{30, 10}));
  // Both moves fall in one frame and are merged: from x 10 at the last frame to 30 gives a delta
  // of 20, not the last step's 10.
  EXPECT_EQ(moved[0].deltaPosition, (engine::Vector2{20, 0}));
  EXPECT_EQ(Phases(m.NextFrame()), std::vector{TouchPhase::Stationary});
  m.Feed({Type::Up, 0, {30, 12}});
  EXPECT_EQ(Phases(m.NextFrame()), std::vector{TouchPhase::Ended});
  EXPECT_TRUE(m.NextFrame().empty());
}

// A frame carries one phase per finger, so the release waits for the next frame.
TEST(PointerMapper, ATapInsideOneFrameStillBeginsAndEnds) {
  PointerMapper m;
  m.Feed({Type::Down, 0, {5, 5}});
  m.Feed({Type::Up, 0, {5, 5}});
  EXPECT_EQ(Phases(m.NextFrame()), std::vector{TouchPhase::Began});
  EXPECT_EQ(Phases(m.NextFrame()), std::vector{TouchPhase::Ended});
  EXPECT_TRUE(m.NextFrame().empty());
}

TEST(PointerMapper, FingersAreSeparateTouchesAndMotionWithoutPressIsIgnored) {
  PointerMapper m;
  m.Feed({Type::Move, 0, {1, 1}});
  EXPECT_TRUE(m.NextFrame().empty());
  m.Feed({Type::Down, 1, {1, 1}});
  m.Feed({Type::Down, 2, {50, 50}});
  auto t = m.NextFrame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 1);
  EXPECT_EQ(t[1].fingerId, 2);
  m.Feed({Type::Cancel, 2, {50, 50}});
  EXPECT_EQ(Phases(m.NextFrame()), (std::vector{TouchPhase::Stationary, TouchPhase::Canceled}));
}

}  // namespace
