/*
 * Checks that a stroke's look, its gradient and material, can be packed into a sprite's name by
 * StrokeSample() and read back unchanged by ReadStrokeSample(). Names that do not follow the
 * format must give no look.
 */
#include "engine/StrokeSample.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StrokeSample, ItsNameHoldsTheWholeLookExactly) {
  // Fractions such as 1/6 and 0x3D/255 have no exact short decimal form, so rounding in the name
  // would break the exact comparison below.
  const std::vector<StrokeLook> looks = {
      {Gradient({{Color{0x3D / 255.f, 0x7B / 255.f, 1, 1}, 0}, {Color{1, 0.5f, 0.1f, 1}, 1}}, {{1, 0}, {1, 1}}),
       Material{"plain"}},
      {Gradient({{Color{1, 0, 0, 1}, 0}, {Color{0, 1, 0, 0.75f}, 1 / 6.f}, {Color{0, 0, 1, 1}, 1}},
                {{0.3f, 0}, {1 / 3.f, 0.7f}, {1, 1}}),
       Material{"rainbow"}},
      {Gradient(Color{0.1f, 0.2f, 0.3f, 1}), Material{"glow"}},
  };
  for (const StrokeLook& look : looks) {
    Sprite sample = StrokeSample(look);
    auto read = ReadStrokeSample(sample.name);
    ASSERT_TRUE(read.has_value()) << sample.name;
    EXPECT_TRUE(read->gradient == look.gradient) << sample.name;
    EXPECT_EQ(read->material, look.material) << sample.name;
  }
}

TEST(StrokeSample, AnyOtherNameHoldsNoLook) {
  for (const char* name :
       {"", "icon_shop", "line_skin_0", "stroke", "stroke/", "stroke/plain", "stroke/plain//",
        "stroke//0x1p+0,0x1p+0,0x1p+0,0x1p+0,0/0x1p+0,0", "stroke/plain/1,1,1,1/1,0",
        "stroke/plain/1,1,1,1,0/1,0/extra", "stroke/plain/1,1,1,1,x/1,0", "stroke/plain/1,1,1,1,0;/1,0"})
    EXPECT_FALSE(ReadStrokeSample(name).has_value()) << name;
}

}  // namespace
}  // namespace engine
