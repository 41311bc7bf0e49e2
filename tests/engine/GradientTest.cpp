/*
 * Checks how a gradient turns a time into a colour, and how single colours blend and convert to
 * and from hex text. Colour keys and alpha keys are separate lists with times of their own:
 * evaluation blends each list linearly, then takes red, green and blue from one and alpha from the
 * other. Computed colours are compared channel by channel within a tolerance, while gradients and
 * hex text are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/Color.hpp"

namespace engine {
namespace {

// Leaves room for float rounding, yet lies far below one 8-bit colour step of 1/255, about 0.0039.
constexpr float kTol = 1e-5f;

void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, kTol) << "r";
  EXPECT_NEAR(actual.g, expected.g, kTol) << "g";
  EXPECT_NEAR(actual.b, expected.b, kTol) << "b";
  EXPECT_NEAR(actual.a, expected.a, kTol) << "a";
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Red → green → blue at 0, 0.5, 1; alpha 1 → 0.2 at 0 and 0.8, keyed apart from the colours.
Gradient ThreeColours() { return Gradient({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.8f}}); }

struct Sample {
  float time;
  Color expected;
};

// Found by gtest through argument-dependent lookup, so a failing sample is shown by its time and
// not as raw bytes.
void PrintTo(const Sample& s, std::ostream* os) { *os << "t=" << s.time; }

class GradientSampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(GradientSampleTest, EvaluatesKeysAndBlendsLinearlyBetweenThem) {
  ExpectColor(ThreeColours().Evaluate(GetParam().time), GetParam().expected);
}

// At 0.25 the colour is halfway from red to green, while alpha is 0.25 / 0.8 = 0.3125 of its way
// from 1 to 0.2, which gives 1 - 0.3125 * 0.8 = 0.75. At 0.9 the colour is 0.8 of the way from
// green to blue, and alpha has stopped at 0.2.
INSTANTIATE_TEST_SUITE_P(Times, GradientSampleTest,
                         ::testing::Values(Sample{0, {1, 0, 0, 1}},        // first key
                                           Sample{0.5f, {0, 1, 0, 0.5f}},  // middle colour key
                                           Sample{1, {0, 0, 1, 0.2f}},     // last key
                                           Sample{0.25f, {0.5f, 0.5f, 0, 0.75f}}, Sample{0.75f, {0, 0.5f, 0.5f, 0.25f}},
                                           Sample{0.8f, {0, 0.4f, 0.6f, 0.2f}},  // last alpha key
                                           Sample{0.9f, {0, 0.2f, 0.8f, 0.2f}},  // alpha holds after it
                                           Sample{-1, {1, 0, 0, 1}},             // clamps before
                                           Sample{2, {0, 0, 1, 0.2f}}));         // and after

TEST(GradientTest, ColourKeyAlphaIsIgnoredInFavourOfAlphaKeys) {
  // Both colour keys carry alpha 0, yet the result has the 0.5 of the only alpha key.
  Gradient g({{Color{1, 0, 0, 0}, 0}, {Color{1, 0, 0, 0}, 1}}, {{0.5f, 0}});
  ExpectColor(g.Evaluate(0.3f), {1, 0, 0, 0.5f});
}

TEST(GradientTest, KeysGivenOutOfOrderAreSorted) {
  // Both lists are given backwards. Sorted, they lie halfway at 0.5: half red, half blue, alpha
  // 0.5.
  Gradient g({{kBlue, 1}, {kRed, 0}}, {{0, 1}, {1, 0}});
  EXPECT_EQ(g.colorKeys().front().time, 0);
  ExpectColor(g.Evaluate(0), kRed);
  ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f});
}

TEST(GradientTest, ASingleKeyHoldsEverywhere) {
  Gradient g({{kGreen, 0.4f}}, {{0.6f, 0.7f}});
  for (float t : {0.0f, 0.4f, 0.7f, 1.0f}) ExpectColor(g.Evaluate(t), {0, 1, 0, 0.6f});
}

TEST(GradientTest, KeysAtTheSameTimeStepSharply) {
  // Two keys at 0.5 leave a span of no width. The samples lie on either side of it and leave open
  // what 0.5 itself gives.
  Gradient g({{kRed, 0}, {kRed, 0.5f}, {kBlue, 0.5f}, {kBlue, 1}}, {{1, 0}});
  ExpectColor(g.Evaluate(0.49f), kRed);
  ExpectColor(g.Evaluate(0.51f), kBlue);
}

TEST(GradientTest, DefaultsAndSolidColour) {
  ExpectColor(Gradient().Evaluate(0.3f), Color::white());
  Gradient solid(Color{0.2f, 0.4f, 0.6f, 0.8f});
  ExpectColor(solid.Evaluate(0), {0.2f, 0.4f, 0.6f, 0.8f});
  ExpectColor(solid.Evaluate(1), {0.2f, 0.4f, 0.6f, 0.8f});
  Gradient empty({}, {});
  ExpectColor(empty.Evaluate(0.5f), Color::white());
}

TEST(GradientTest, EqualityComparesEveryKey) {
  EXPECT_EQ(ThreeColours(), ThreeColours());
  // Each differs from ThreeColours() in one thing only.
  const std::vector<std::pair<const char*, Gradient>> others = {
      {"a colour key's colour", Gradient({{kRed, 0}, {kRed, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.8f}})},
      {"a colour key's time", Gradient({{kRed, 0}, {kGreen, 0.4f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.8f}})},
      {"an alpha key's alpha", Gradient({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.3f, 0.8f}})},
      {"an alpha key's time", Gradient({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.9f}})},
      {"one colour key fewer", Gradient({{kRed, 0}, {kGreen, 0.5f}}, {{1, 0}, {0.2f, 0.8f}})},
      {"one alpha key more", Gradient({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.2f, 0.8f}, {0.2f, 1}})}};
  for (const auto& [what, other] : others) {
    // Compared both ways round, because a walk over the keys of one side only could miss an extra
    // key on the other.
    EXPECT_FALSE(other == ThreeColours()) << what;
    EXPECT_FALSE(ThreeColours() == other) << what;
  }
}

TEST(ColorTest, LerpClampsItsFraction) {
  ExpectColor(Color::Lerp(kRed, kBlue, 0.25f), {0.75f, 0, 0.25f, 1});
  ExpectColor(Color::Lerp(kRed, kBlue, -1), kRed);
  ExpectColor(Color::Lerp(kRed, kBlue, 3), kBlue);
}

TEST(ColorTest, HexRoundTripsAndRejectsMalformedText) {
  auto c = Color::FromHex("#FF800040");
  ASSERT_TRUE(c.has_value());
  // Hex 80 is 128 and hex 40 is 64, each divided by 255.
  ExpectColor(*c, {1, 128 / 255.0f, 0, 64 / 255.0f});
  EXPECT_EQ(c->ToHex(), "#FF800040");
  // Six digits mean full alpha. Lower case is read, but the text written back is upper case and
  // spells the alpha out.
  auto opaque = Color::FromHex("#00ff7f");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ(opaque->a, 1);
  EXPECT_EQ(opaque->ToHex(), "#00FF7FFF");
  // Covers a missing #, five and seven digits, letters that are not hex, also in the alpha pair,
  // and a leading space.
  for (const char* bad : {"", "#", "00FF7F", "#00FF7", "#00FF7FF", "#GG0000", "#00FF7F0Z", " #00FF7F"})
    EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace engine
