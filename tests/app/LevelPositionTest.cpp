/*
 * Checks how the value of --level is turned into an index into the loaded levels, or into a
 * message saying why it fits none. Each row of the table is looked up in the same three levels,
 * and the result is compared with the expected index or searched for part of the message.
 */
#include "app/cli/LevelPosition.hpp"

#include <gtest/gtest.h>

namespace {

struct LevelCase {
  const char* name;
  const char* which;
  // Counted from 0, while the flag counts from 1: "3" gives 2.
  int position;         // -1: refused
  const char* message;  // part of the refusal
};

class LevelPosition : public testing::TestWithParam<LevelCase> {};

// --level names a position from 1 or the figure file of an entry; the first entry naming it wins.
TEST_P(LevelPosition, NamesAnEntryOrSaysWhyNot) {
  const LevelCase& c = GetParam();
  // The levels carry nothing but a file name. The last two share star.json, so a lookup by that
  // name has to give 1, not 2.
  std::vector<oneline::LoadedLevel> levels(3);
  levels[0].entry.levelFile = "/shipped/levels/figures/triangle.json";
  levels[1].entry.levelFile = "/shipped/levels/figures/star.json";
  levels[2].entry.levelFile = "/shipped/levels/figures/star.json";
  auto found = oneline::FindLevelPosition(levels, c.which);
  if (c.position >= 0) {
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, c.position);
  } else {
    ASSERT_FALSE(found);
    EXPECT_NE(found.error().find(c.message), std::string::npos) << found.error();
  }
}

// "ar.json" is the end of "star.json" but not a whole file name, so it must not match;
// "figures/./star.json" matches once the dot is taken out.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPosition,
                         testing::Values(LevelCase{"FirstPosition", "1", 0, ""}, LevelCase{"LastPosition", "3", 2, ""},
                                         LevelCase{"PositionZero", "0", -1, "not a position from 1 to 3"},
                                         LevelCase{"PastTheEnd", "4", -1, "not a position from 1 to 3"},
                                         LevelCase{"FileAsTheCatalogueNamesIt", "figures/star.json", 1, ""},
                                         LevelCase{"BareFileName", "triangle.json", 0, ""},
                                         LevelCase{"DotSegmentsAreNormalised", "figures/./star.json", 1, ""},
                                         LevelCase{"PartOfANameIsNoMatch", "ar.json", -1, "no catalogue entry names"},
                                         LevelCase{"UnknownFile", "figures/moon.json", -1,
                                                   "no catalogue entry names \"figures/moon.json\""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
