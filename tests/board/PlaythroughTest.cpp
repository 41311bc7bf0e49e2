// Every shipped level is solved by playing its hint route as one stroke through the real input path.
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "flow/CatalogueFile.hpp"

using namespace game;

namespace boardtest {
namespace {

struct ShippedLevel {
  std::filesystem::path file;
  bool isHardLevel = false;
};

std::vector<ShippedLevel> ShippedLevels() {
  std::vector<ShippedLevel> out;
  auto catalogue = LoadCatalogue(ONELINE_SOURCE_DIR "/levels/catalogue.json");
  if (!catalogue) return out;
  for (const auto& e : catalogue->levels) out.push_back({e.levelFile, e.isHardLevel});
  return out;
}

TEST(ShippedCatalogue, Loads) {
  auto catalogue = LoadCatalogue(ONELINE_SOURCE_DIR "/levels/catalogue.json");
  ASSERT_TRUE(catalogue.ok()) << catalogue.error();
  EXPECT_GT(catalogue->levels.size(), 14u);
}

class Playthrough : public BoardTest, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(Playthrough, TheHintRouteCompletesTheFigure) {
  auto file = LoadLevelFile(GetParam().file);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_TRUE(file->hint) << GetParam().file << " has no hint route";
  const auto& route = file->hint->Route(file->useSpline);
  ASSERT_GE(route.size(), 2u);

  cam->orthographicSize = file->cameraSize;
  Build(*file, GetParam().isHardLevel);
  if (GetParam().isHardLevel) NoTouch(180);  // the intro
  ASSERT_TRUE(level->isUpdating);

  Stroke(route);
  std::string untraced;
  for (size_t e = 0; e < level->paths.size(); ++e)
    if (!level->paths[e].isCompleted) untraced += " " + std::to_string(e);
  EXPECT_TRUE(level->allCompleted) << GetParam().file << ": untraced edges" << untraced;
  EXPECT_FALSE(cross->activeSelf()) << "the stroke failed by an overlap";
}

// The same stroke without its last route point leaves the last edge untraced: the check can fail.
TEST_F(Playthrough, ARouteStoppingShortDoesNotComplete) {
  const auto levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  auto file = LoadLevelFile(levels.front().file);
  ASSERT_TRUE(file.ok()) << file.error();
  auto route = file->hint->Route(file->useSpline);
  // Back to the start of the last edge: drop route points until one lies on a corner.
  route.pop_back();
  auto onCorner = [&](engine::Vector2 p) {
    for (const auto& c : file->corners)
      if (engine::Vector2::Distance(c.position, p) < 1e-3f) return true;
    return false;
  };
  while (route.size() > 1 && !onCorner(route.back())) route.pop_back();
  cam->orthographicSize = file->cameraSize;
  Build(*file, false);
  Stroke(route);
  EXPECT_FALSE(level->allCompleted);
  EXPECT_TRUE(level->isUpdating);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Playthrough, ::testing::ValuesIn(ShippedLevels()), [](const auto& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.file.stem().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
}  // namespace boardtest
