#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.hpp"

namespace engine {
namespace {

std::vector<int> Draws(uint32_t seed, int n, int low, int high) {
  // Seeding on each call makes the result depend on the arguments alone, whatever was drawn
  // before.
  Random::InitState(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(low, high));
  return out;
}

struct Bounds {
  int low, high;
};

void PrintTo(const Bounds& b, std::ostream* os) { *os << "[" << b.low << ", " << b.high << ")"; }

class RangeTest : public ::testing::TestWithParam<Bounds> {};

TEST_P(RangeTest, IntegerDrawsCoverLowUpToButExcludingHigh) {
  const auto [low, high] = GetParam();
  std::set<int> seen;
  for (int v : Draws(7, 2000, low, high)) {
    EXPECT_GE(v, low);
    EXPECT_LT(v, high);
    seen.insert(v);
  }
  // The widest range has 10 values for 2000 draws, and the fixed seed makes the outcome the same
  // in each run. [3, 4) must give 3 alone, since 4 - 3 = 1.
  EXPECT_EQ(seen.size(), size_t(high - low)) << "every value in range is drawn";
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeTest,
                         ::testing::Values(Bounds{0, 2}, Bounds{0, 10}, Bounds{-5, 5}, Bounds{3, 4}, Bounds{-3, -1}));

TEST(RandomTest, AnEmptyOrInvertedRangeGivesLow) {
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(9, 2), 9);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
  EXPECT_EQ(Random::Range(2.5f, 1.5f), 2.5f);
}

TEST(RandomTest, SeedingRepeatsTheSequence) {
  auto a = Draws(2024, 50, 0, 1000);
  auto b = Draws(2024, 50, 0, 1000);
  auto c = Draws(2025, 50, 0, 1000);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  Random::InitState(99);
  float f1 = Random::Range(0.0f, 10.0f), v1 = Random::value();
  Random::InitState(99);
  // The same calls in the same order as above: each draw moves the shared generator on.
  EXPECT_EQ(Random::Range(0.0f, 10.0f), f1);
  EXPECT_EQ(Random::value(), v1);
}

// The draws of one seed, worked out by hand from the generator's published algorithm and our
// mappings: they hold with every standard library.
TEST(RandomTest, ASeedGivesTheSameDrawsEverywhere) {
  Random::InitState(2024);
  std::vector<int> digits, hundreds;
  for (int i = 0; i < 6; ++i) digits.push_back(Random::Range(0, 10));
  for (int i = 0; i < 3; ++i) hundreds.push_back(Random::Range(-100, 100));
  EXPECT_EQ(digits, (std::vector<int>{5, 7, 6, 7, 1, 5}));
  EXPECT_EQ(hundreds, (std::vector<int>{-92, 78, -59}));
  // 16777216 is 2^24. A float holds each multiple of 1/2^24 below 1 exactly, so comparing with ==
  // is sound here.
  EXPECT_EQ(Random::value(), 16564172 / 16777216.0f);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), 1779439 / 16777216.0f);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -1987051205);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 975988962);
}

// The shared generator is the standard's Mersenne Twister under the seed it is given: with the
// standard's default seed, 5489, its 10000th output is the one the standard names; a unit draw takes
// one output and keeps its top 24 bits.
TEST(RandomTest, TheSharedGeneratorIsTheStandardMersenneTwisterUnderItsSeed) {
  Random::InitState(12345);
  Random::value();
  Random::InitState(5489);
  for (int i = 0; i < 9999; ++i) Random::value();
  EXPECT_EQ(Random::value(), float(4123659995u >> 8) / 16777216.0f);
}

TEST(RandomTest, WideRangesStayInsideTheirBounds) {
  // Spans of 2^32 - 1 and 3 * 2^30: the second redraws about a quarter of its draws.
  const int skewedHigh = 1 << 30;  // INT_MIN + 3 * 2^30
  std::mt19937 generator(3);
  for (int i = 0; i < 2000; ++i) {
    // Only the upper bound needs a check, since no int lies below INT_MIN.
    EXPECT_LT(UniformInt(generator, INT_MIN, INT_MAX), INT_MAX);
    EXPECT_LT(UniformInt(generator, INT_MIN, skewedHigh), skewedHigh);
  }
}

TEST(RandomTest, FloatDrawsStayInRange) {
  Random::InitState(5);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    // High itself is accepted for a float range, unlike for integers and for value(), which must
    // stay below 1.
    EXPECT_LE(f, 3.0f);
    float v = Random::value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
}

}  // namespace
}  // namespace engine
