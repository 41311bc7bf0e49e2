#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/OneLineLevel.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

namespace {

using game::OneLineManager;

struct StoredCase {
  const char* name;
  std::vector<std::pair<const char*, int>> prefs;
  const char* logged;  // the one line that says what was done instead
  int levelIndex;      // the figure that plays
  bool shopColour;     // whether the shop's line skin colours it
};

class StoredValueOutsideItsMeaning : public testing::TestWithParam<StoredCase> {};

// A stored value no choice of the game could have written still gives a figure to play, the
// nearest sound one, with one log line.
TEST_P(StoredValueOutsideItsMeaning, PlaysTheNearestSoundChoiceWithOneLogLine) {
  const StoredCase& c = GetParam();
  GameHarness h(-1);
  ASSERT_TRUE(h.game);
  for (auto& [key, value] : c.prefs) engine::Prefs::SetInt(key, value);
  engine::Prefs::SetInt("FirstTimeTutorial", 1);
  h.host.Init(1);
  ASSERT_EQ(h.Run(R"([{"wait": 0.5}])"), "");
  ASSERT_TRUE(OneLineManager::inst);
  EXPECT_TRUE(OneLineManager::inst->level) << "a scene without a figure";
  EXPECT_EQ(OneLineManager::inst->levelIndex, c.levelIndex);
  EXPECT_EQ(OneLineManager::inst->isShopLineColor, c.shopColour);
  int lines = 0;
  for (const auto& line : engine::Debug::RecordTexts()) lines += line.find(c.logged) != std::string::npos;
  EXPECT_EQ(lines, 1) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, StoredValueOutsideItsMeaning,
    testing::Values(
        StoredCase{"LevelPositionBelowZero",
                   {{"OneLineLevel", -3}},
                   "stored level position -3 is below 0; playing from position 0",
                   0,
                   false},
        StoredCase{
            "LevelPositionAtTheLimit", {{"OneLineLevel", INT32_MIN}}, "is below 0; playing from position 0", 0, false},
        StoredCase{
            "LineSkinPastTheList", {{"LineColorShop", 999}}, "stored line skin 999 is past the shop's", 0, false},
        StoredCase{
            "PencilPastTheList", {{"Pencil", 77}, {"IsHand", 1}}, "stored pencil 77 is past the shop's", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
