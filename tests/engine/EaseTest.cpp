/*
 * Checks the easing function Evaluate, first against sampled values and then against properties
 * that hold for whole groups of curves: exact ends, mirror symmetry and overshoot. One table lists
 * the named curves with their samples and also drives the tests of the ends and of the name
 * lookup, so a row added there is covered by all three. The mirror test has its own list of
 * families, which must be extended separately.
 */
#include "engine/Ease.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Sampled {
  Ease ease;
  const char* name;
  // values[i] belongs to kTimes[i], so both arrays have to keep the same order.
  std::array<float, 5> values;  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Values of the closed-form Penner curves (overshoot 1.70158), worked out independently.
const std::vector<Sampled>& Table() {
  // Built on the first call and shared from then on, so the returned reference stays valid between
  // tests. Rows can be checked by hand: at t = 0.25 InQuad is 0.25 squared = 0.0625, OutQuad is 1
  // - 0.75 squared = 0.4375 and InOutQuad is 2 * 0.0625 = 0.125. The elastic and back rows leave
  // the range 0 to 1, so results must not be clamped.
  static const std::vector<Sampled> table = {
      {Ease::Linear, "Linear", {0.1000000f, 0.2500000f, 0.5000000f, 0.7500000f, 0.9000000f}},
      {Ease::InSine, "InSine", {0.0123117f, 0.0761205f, 0.2928932f, 0.6173166f, 0.8435655f}},
      {Ease::OutSine, "OutSine", {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f, 0.9876883f}},
      {Ease::InOutSine, "InOutSine", {0.0244717f, 0.1464466f, 0.5000000f, 0.8535534f, 0.9755283f}},
      {Ease::InQuad, "InQuad", {0.0100000f, 0.0625000f, 0.2500000f, 0.5625000f, 0.8100000f}},
      {Ease::OutQuad, "OutQuad", {0.1900000f, 0.4375000f, 0.7500000f, 0.9375000f, 0.9900000f}},
      {Ease::InOutQuad, "InOutQuad", {0.0200000f, 0.1250000f, 0.5000000f, 0.8750000f, 0.9800000f}},
      {Ease::InCubic, "InCubic", {0.0010000f, 0.0156250f, 0.1250000f, 0.4218750f, 0.7290000f}},
      {Ease::OutCubic, "OutCubic", {0.2710000f, 0.5781250f, 0.8750000f, 0.9843750f, 0.9990000f}},
      {Ease::InOutCubic, "InOutCubic", {0.0040000f, 0.0625000f, 0.5000000f, 0.9375000f, 0.9960000f}},
      {Ease::InQuart, "InQuart", {0.0001000f, 0.0039062f, 0.0625000f, 0.3164062f, 0.6561000f}},
      {Ease::OutQuart, "OutQuart", {0.3439000f, 0.6835938f, 0.9375000f, 0.9960938f, 0.9999000f}},
      {Ease::InOutQuart, "InOutQuart", {0.0008000f, 0.0312500f, 0.5000000f, 0.9687500f, 0.9992000f}},
      {Ease::InQuint, "InQuint", {0.0000100f, 0.0009766f, 0.0312500f, 0.2373047f, 0.5904900f}},
      {Ease::OutQuint, "OutQuint", {0.4095100f, 0.7626953f, 0.9687500f, 0.9990234f, 0.9999900f}},
      {Ease::InOutQuint, "InOutQuint", {0.0001600f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9998400f}},
      {Ease::InExpo, "InExpo", {0.0019531f, 0.0055243f, 0.0312500f, 0.1767767f, 0.5000000f}},
      {Ease::OutExpo, "OutExpo", {0.5000000f, 0.8232233f, 0.9687500f, 0.9944757f, 0.9980469f}},
      {Ease::InOutExpo, "InOutExpo", {0.0019531f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9980469f}},
      {Ease::InCirc, "InCirc", {0.0050126f, 0.0317542f, 0.1339746f, 0.3385622f, 0.5641101f}},
      {Ease::OutCirc, "OutCirc", {0.4358899f, 0.6614378f, 0.8660254f, 0.9682458f, 0.9949874f}},
      {Ease::InOutCirc, "InOutCirc", {0.0101021f, 0.0669873f, 0.5000000f, 0.9330127f, 0.9898979f}},
      {Ease::InElastic, "InElastic", {0.0019531f, -0.0055243f, -0.0156250f, 0.0883883f, -0.2500000f}},
      {Ease::OutElastic, "OutElastic", {1.2500000f, 0.9116117f, 1.0156250f, 1.0055243f, 0.9980469f}},
      {Ease::InOutElastic, "InOutElastic", {0.0003392f, 0.0119694f, 0.5000000f, 0.9880306f, 0.9996608f}},
      {Ease::InBack, "InBack", {-0.0143142f, -0.0641366f, -0.0876975f, 0.1825903f, 0.5911720f}},
      {Ease::OutBack, "OutBack", {0.4088280f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0143142f}},
      {Ease::InOutBack, "InOutBack", {-0.0375186f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0375186f}},
      {Ease::InBounce, "InBounce", {0.0118750f, 0.0273438f, 0.2343750f, 0.5273438f, 0.9243750f}},
      {Ease::OutBounce, "OutBounce", {0.0756250f, 0.4726562f, 0.7656250f, 0.9726562f, 0.9881250f}},
      {Ease::InOutBounce, "InOutBounce", {0.0300000f, 0.1171875f, 0.5000000f, 0.8828125f, 0.9700000f}},
  };
  return table;
}

constexpr std::array<float, 5> kTimes = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// The tolerance leaves room for the table's seven decimals and for float rounding.
TEST(EaseTest, MatchesTheClosedFormCurvesAtSamplePoints) {
  for (const auto& row : Table())
    for (size_t i = 0; i < kTimes.size(); ++i)
      EXPECT_NEAR(Evaluate(row.ease, kTimes[i]), row.values[i], 2e-6f) << row.name << " at t = " << kTimes[i];
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (const auto& row : Table()) {
    // Compared exactly, because a bare formula can miss its ends: the exponential 2^(10t - 10)
    // behind InExpo is still about 0.001 at t = 0.
    EXPECT_EQ(Evaluate(row.ease, 0), 0.0f) << row.name;
    EXPECT_EQ(Evaluate(row.ease, 1), 1.0f) << row.name;
    // Times outside the curve are held at its ends.
    EXPECT_EQ(Evaluate(row.ease, -0.5f), 0.0f) << row.name;
    EXPECT_EQ(Evaluate(row.ease, 1.5f), 1.0f) << row.name;
  }
}

// Groups the three forms of one curve. Linear has no such forms and so takes no part in the mirror
// test.
struct Family {
  const char* name;
  Ease in, out, inOut;
};

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
  const Family families[] = {
      {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  // Adding 0.05 gathers rounding error in t, which does no harm as both sides of each comparison
  // use the same t.
  for (const auto& f : families)
    for (float t = 0.05f; t < 1; t += 0.05f) {
      // The out curve is the in curve turned by half a circle. For Cubic at t = 0.25 that is 1 -
      // 0.75 cubed = 0.578125.
      EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 1e-5f) << f.name << " at " << t;
      // An in-out curve is symmetric about the point (0.5, 0.5): InOutQuad gives 0.02 at 0.1 and
      // 0.98 at 0.9.
      EXPECT_NEAR(Evaluate(f.inOut, 1 - t), 1 - Evaluate(f.inOut, t), 1e-5f) << f.name << " at " << t;
    }
}

TEST(EaseTest, OutBackOvershootsPastOneAndTheOvershootShapesIt) {
  float peak = 0;
  // The highest point lies between the table's sample times, so it is searched for in steps of
  // 0.01. The default overshoot peaks about a tenth above one, inside the bounds below.
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
  // A larger overshoot swings further; none at all leaves the plain cubic.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));
  // With u = t - 1 the curve is 1 + (s + 1) * u^3 + s * u^2 for an overshoot s. At s = 0 this
  // leaves 1 + u^3, which is OutCubic.
  for (float t = 0.1f; t < 1; t += 0.1f) EXPECT_NEAR(Evaluate(Ease::OutBack, t, 0), Evaluate(Ease::OutCubic, t), 1e-6f);
  // The overshoot touches the back curves only.
  EXPECT_EQ(Evaluate(Ease::OutQuad, 0.3f, 5.0f), Evaluate(Ease::OutQuad, 0.3f));
}

TEST(EaseTest, UnsetMeansTheDefaultOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  // Ties the constant to what Evaluate does with Unset, so a new default has to be changed in both
  // places and here.
  for (float t : kTimes) EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
}

TEST(EaseTest, NamesRoundTripAndAnUnknownNameIsUnset) {
  // Goes both ways for each row, so two curves sharing a name or a missing entry in either
  // direction would show.
  for (const auto& row : Table()) {
    EXPECT_STREQ(EaseName(row.ease), row.name);
    EXPECT_EQ(EaseFromName(row.name), row.ease);
  }
  // One letter short of OutBack: a near match is not accepted. Like a null name it gives Unset,
  // which Evaluate then treats as OutQuad.
  EXPECT_EQ(EaseFromName("OutBak"), Ease::Unset);
  EXPECT_EQ(EaseFromName(nullptr), Ease::Unset);
}

}  // namespace
}  // namespace engine
