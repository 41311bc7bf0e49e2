/*
 * Checks small helpers for arrays, random choice, vectors, child objects and string building,
 * including what they return for empty or out-of-range input. The debug record and the random
 * generator are shared state, so the fixture clears one and seeds the other before each test; that
 * makes exact log comparisons and random results repeatable. Within a test the record is cleared
 * again where only the next call's messages should count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/Extensions.hpp"
#include "board/Strings.hpp"
#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"

using namespace game;

using engine::Debug;
using engine::Vector2;
using engine::Vector3;

namespace {

class ExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
    engine::Random::InitState(12345);
  }
};

TEST_F(ExtensionsTest, AddArrayElementAtInsertsAndLogsEverySlot) {
  std::vector<std::string> ab = {"a", "b"};
  EXPECT_EQ(Extensions::AddArrayElementAt(ab, 2, std::string("x")), (std::vector<std::string>{"a", "b", "x"}));
  EXPECT_EQ(Debug::RecordTexts(), (std::vector<std::string>{"i >> 1", "j >> 1", "i >> 2", "j >> 2", "j inside >> 3"}));
  Debug::ClearRecord();
  EXPECT_EQ(Extensions::AddArrayElementAt(ab, 0, std::string("x")), (std::vector<std::string>{"x", "a", "b"}));
  // With the new element first, j has already moved on when the first copy is logged and stays one
  // ahead of i. In the insertion at the end, both ran level until the new slot.
  EXPECT_EQ(Debug::RecordTexts(), (std::vector<std::string>{"j inside >> 1", "i >> 1", "j >> 2", "i >> 2", "j >> 3"}));
}

TEST_F(ExtensionsTest, AddArrayElementAtOnAnEmptyArrayAndOutsideTheRange) {
  std::vector<int> empty;
  EXPECT_EQ(Extensions::AddArrayElementAt(empty, 0, 7), (std::vector<int>{7}));
  Debug::ClearRecord();
  // Inserting into an empty array gives one slot, so index 0 is valid and index 1 is not. An
  // invalid index returns the input unchanged and logs a message.
  EXPECT_EQ(Extensions::AddArrayElementAt(empty, 1, 7), empty);
  EXPECT_EQ(Debug::RecordTexts(), (std::vector<std::string>{"Remove index is not within new array size"}));
  EXPECT_EQ(Extensions::AddArrayElementAt(std::vector<int>{1}, -1, 7), (std::vector<int>{1}));
}

TEST_F(ExtensionsTest, RemoveArrayElementAt) {
  std::vector<char> abc = {'a', 'b', 'c'};
  EXPECT_EQ(Extensions::RemoveArrayElementAt(abc, 1), (std::vector<char>{'a', 'c'}));
  // Index 3 equals the length, so it is already out of range; the array comes back whole.
  EXPECT_EQ(Extensions::RemoveArrayElementAt(abc, 3), abc);
  EXPECT_TRUE(Debug::Contains("Remove index is greater then array given"));
  EXPECT_EQ(Extensions::RemoveArrayElementAt(abc, -1), abc);
  EXPECT_EQ(Extensions::RemoveArrayElementAt(std::vector<char>{}, 0), std::vector<char>{});
  EXPECT_TRUE(Debug::Contains("Array is null or no elements found"));
}

TEST_F(ExtensionsTest, RandomElementsArrayTakesDistinctPositions) {
  std::vector<int> v = {1, 2, 3, 4, 5};
  auto all = Extensions::RandomElementsArray(v, 5);
  ASSERT_TRUE(all);
  auto sorted = *all;
  std::sort(sorted.begin(), sorted.end());
  // The sorted copy equals the source only if each position was taken exactly once.
  EXPECT_EQ(sorted, v);
  // Asking for more elements than there are gives no result at all, not a shorter array.
  EXPECT_FALSE(Extensions::RandomElementsArray(v, 6));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5}));
  auto two = Extensions::RandomElementsArray(v, 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->size(), 2u);
  // The source values all differ, so different values prove different positions.
  EXPECT_NE((*two)[0], (*two)[1]);
}

TEST_F(ExtensionsTest, ReshuffleSwapsEachPositionWithADrawFromTheRestOfTheArray) {
  const std::vector<int> identity = {1, 2, 3, 4, 5, 6};
  const int n = int(identity.size());
  int reordered = 0;
  // One row per position and one column per value. The values start at 1, so there is one extra
  // column and column 0 stays unused.
  std::vector<std::vector<bool>> seen(identity.size(), std::vector<bool>(identity.size() + 1, false));
  for (uint32_t seed : {1u, 2u, 3u, 7u, 42u, 12345u, 2024u, 99999u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // For i from 0: j drawn from i to the length (exclusive), elements i and j swapped.
    engine::Random::InitState(seed);
    std::vector<int> expected = identity;
    for (int i = 0; i < n; ++i) std::swap(expected[size_t(i)], expected[size_t(engine::Random::Range(i, n))]);
    // The next number after the reference shuffle. The seed is set again below, so an equal number
    // after Reshuffle shows that it left the generator in the same state, not merely that it gave
    // the same order.
    const int drawAfter = engine::Random::Range(0, 1000000);

    engine::Random::InitState(seed);
    std::vector<int> v = identity;
    Extensions::Reshuffle(v);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(engine::Random::Range(0, 1000000), drawAfter) << "one draw per position, from the shared generator";
    if (v != identity) ++reordered;
    for (size_t i = 0; i < v.size(); ++i) seen[i][size_t(v[i])] = true;
  }
  // A shuffle that leaves the order alone cannot pass: most seeds reorder, and every position
  // receives more than one element over the seeds.
  EXPECT_GE(reordered, 6);
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_GE(std::count(seen[i].begin(), seen[i].end(), true), 2) << "position " << i;
}

TEST_F(ExtensionsTest, ShuffleKeepsTheElements) {
  std::vector<int> w = {1, 2, 3, 4, 5, 6};
  auto& same = Extensions::Shuffle(w);
  // The shuffle works in place and returns a reference to its argument, not a copy.
  EXPECT_EQ(&same, &w);
  auto s = w;
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Two elements: the only draw is 0, so they always swap.
  std::vector<int> pair = {1, 2};
  EXPECT_EQ(Extensions::Shuffle(pair), (std::vector<int>{2, 1}));
  std::vector<int> one = {9};
  EXPECT_EQ(Extensions::Shuffle(one), (std::vector<int>{9}));
}

TEST_F(ExtensionsTest, InPlaceHelpers) {
  std::vector<int> v = {1, 2, 3};
  EXPECT_EQ(Extensions::SetAllValues(v, 4), (std::vector<int>{4, 4, 4}));
  std::vector<char> r = {'a', 'b', 'c'};
  // Each number names the source slot for that place: 2, 0, 1 reads c, then a, then b.
  EXPECT_EQ(Extensions::ReorderArray(r, {2, 0, 1}), (std::vector<char>{'c', 'a', 'b'}));
  // The element type is spelled out because nullptr gives the compiler nothing to deduce it from.
  EXPECT_TRUE(Extensions::IsNullOrEmpty<int>(nullptr));
  std::vector<int> empty;
  EXPECT_TRUE(Extensions::IsNullOrEmpty(&empty));
  EXPECT_FALSE(Extensions::IsNullOrEmpty(&v));
}

TEST_F(ExtensionsTest, PercentChance) {
  int zero = 0, hundredFifty = 0;
  for (int i = 0; i < 10000; ++i) {
    zero += Extensions::PercentChance(0);
    hundredFifty += Extensions::PercentChance(150);
  }
  EXPECT_EQ(hundredFifty, 10000);
  // 10000 tries at 1 in 100 give about 100 hits with a standard deviation near 10, so the bounds
  // leave wide room, and the fixed seed makes the count repeatable.
  EXPECT_GT(zero, 50);  // about 1 in 100
  EXPECT_LT(zero, 160);
}

TEST_F(ExtensionsTest, GetWithDecimalPlacesTruncatesTowardZero) {
  EXPECT_FLOAT_EQ(Extensions::GetWithDecimalPlaces(1.239f, 2), 1.23f);
  // -1.239 becomes -123.9 when scaled by 100, and cutting the fraction leaves -1.23; rounding down
  // would give -1.24.
  EXPECT_FLOAT_EQ(Extensions::GetWithDecimalPlaces(-1.239f, 2), -1.23f);
  EXPECT_FLOAT_EQ(Extensions::GetWithDecimalPlaces(7.9f, 0), 7.0f);
}

TEST_F(ExtensionsTest, SmallestIndexAndValueForFloatsAndInts) {
  // With no elements the result is index -1 and the largest value of the type, so callers must
  // check the index before using it.
  EXPECT_EQ(Extensions::SmallestIndexAndValueList(std::vector<float>{}), (std::pair<int, float>{-1, 3.4028235e38f}));
  // On a tie the first position wins: the two 1s are at indexes 1 and 2, and 1 is returned.
  EXPECT_EQ(Extensions::SmallestIndexAndValueArray(std::vector<float>{2, 1, 1}), (std::pair<int, float>{1, 1}));
  EXPECT_EQ(Extensions::SmallestIndexAndValueList(std::vector<int32_t>{}), (std::pair<int, int32_t>{-1, 2147483647}));
  EXPECT_EQ(Extensions::SmallestIndexAndValueArray(std::vector<int32_t>{5, -2, -2}), (std::pair<int, int32_t>{1, -2}));
  // An element equal to the largest value is not smaller than the starting value, so it is never
  // picked and the result looks like that of an empty list.
  EXPECT_EQ(Extensions::SmallestIndexAndValueList(std::vector<int32_t>{2147483647}),
            (std::pair<int, int32_t>{-1, 2147483647}));
}

TEST_F(ExtensionsTest, VectorHelpers) {
  Vector3 r = Extensions::RotateVectorToAngle({1, 0, 3}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  // The turn is anticlockwise in the x-y plane, taking (1, 0) to (0, 1), and z passes through
  // untouched.
  EXPECT_NEAR(r.y, 1, 1e-6);
  EXPECT_EQ(r.z, 3);
  EXPECT_EQ(Extensions::Clamp({-5, 0.5f, 9}, {0, 0, 0}, {1, 1, 1}), (Vector3{0, 0.5f, 1}));
  // The differences are 1, 2 and 2, so the sum of squares is 1 + 4 + 4 = 9, with no square root
  // taken.
  EXPECT_EQ(Extensions::Vector3SquaredDistance({1, 2, 3}, {0, 0, 1}), 9);
  EXPECT_EQ(Extensions::Midpoint(std::vector<Vector2>{{0, 0}, {2, 4}}), (Vector2{1, 2}));
  EXPECT_EQ(Extensions::MidpointDirect(std::vector<Vector3>{{0, 0, 3}, {2, 4, 1}}), (Vector3{1, 2, 2}));
  // The mean of no points is not a number, so callers must rule out an empty list themselves.
  EXPECT_TRUE(std::isnan(Extensions::Midpoint(std::vector<Vector3>{}).z));
}

TEST_F(ExtensionsTest, ChildrenStateFollowsTheLastException) {
  engine::App app;
  engine::GameObject* parent = app.CreateGameObject("Parent");
  for (int i = 0; i < 3; ++i) app.CreateGameObject("Child", parent);
  auto active = [&] {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(parent->transform()->GetChild(i)->gameObject()->activeSelf());
    return out;
  };
  Extensions::ChildrenState(parent->transform(), true, {1});
  EXPECT_EQ(active(), (std::vector<bool>{true, false, true}));
  Extensions::ChildrenState(parent->transform(), false, {0, 2});
  // Of the exceptions 0 and 2 only the last takes effect: child 2 ends active, while child 0 ends
  // inactive like child 1.
  EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
  Extensions::ChildrenState(parent->transform(), true, {});
  // Without exceptions no child is touched, not even to apply the given state, so the result of
  // the previous call remains.
  EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
}

TEST_F(ExtensionsTest, SetSpriteFor) {
  engine::App app;
  engine::GameObject* go = app.CreateGameObject("Sprite");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  Extensions::SetSpriteFor(go, {engine::Sprite{"a"}, engine::Sprite{"b"}}, 1);
  EXPECT_EQ(r->sprite.name, "b");
  Extensions::SetSpriteFor(go, engine::Sprite{"c"});
  EXPECT_EQ(r->sprite.name, "c");
}

TEST(StringsTest, BuildAndBuildWithSpaces) {
  EXPECT_EQ(Strings::charCapacity, 128);
  EXPECT_EQ(Strings::Build({"a", "b", "c"}), "abc");
  EXPECT_EQ(Strings::BuildWithSpaces({"a", "b", "c"}), "a b c");
  // Spaces go only between parts, so an empty list gives an empty string and there is no space at
  // the end.
  EXPECT_EQ(Strings::BuildWithSpaces({}), "");
}

}  // namespace
