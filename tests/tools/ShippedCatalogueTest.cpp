/*
 * Holds the levels in the source tree to the rules for a finished catalogue: valid figures, a
 * spread of hard and curved levels, usable hints and a difficulty that rises. Load reads the
 * catalogue and its level files once, and the tests share that result without changing it. Levels
 * and catalogue entries are matched by index throughout, so the two lists must stay equally long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/LevelGraph.hpp"
#include "flow/CatalogueFile.hpp"

using namespace game;

namespace {

const char* kCatalogue = ONELINE_SOURCE_DIR "/levels/catalogue.json";

// levels[i] is the content of the file named by catalogue.levels[i].
struct Shipped {
  Catalogue catalogue;
  std::vector<LevelFile> levels;
};

// The static is filled on the first call and reused by later tests in the same process. Load
// errors are therefore reported in whichever test calls first. ADD_FAILURE is used because the
// ASSERT macros cannot return from a function that has a result.
const Shipped& Load() {
  static const Shipped shipped = [] {
    Shipped s;
    auto catalogue = LoadCatalogue(kCatalogue);
    if (!catalogue) {
      ADD_FAILURE() << catalogue.error();
      return s;
    }
    s.catalogue = *catalogue;
    for (const auto& entry : s.catalogue.levels) {
      auto level = LoadLevelFile(entry.levelFile);
      if (!level) ADD_FAILURE() << level.error();
      // An unreadable level leaves an empty placeholder; skipping it would shift every later index
      // against the catalogue.
      s.levels.push_back(level ? *level : LevelFile{});
    }
    return s;
  }();
  return shipped;
}

}  // namespace

TEST(ShippedCatalogueTest, EveryLevelPassesEveryCheck) {
  const Shipped& s = Load();
  // Without this check a catalogue that failed to load would pass the loops below with nothing to
  // test.
  ASSERT_FALSE(s.catalogue.levels.empty());
  for (const auto& p : CheckCatalogueInvariant(s.catalogue)) ADD_FAILURE() << p;
  for (std::size_t i = 0; i < s.levels.size(); ++i)
    for (const auto& p : LevelGraph::CheckLevel(s.levels[i]))
      ADD_FAILURE() << s.catalogue.levels[i].levelFile.string() << ": " << p;
}

TEST(ShippedCatalogueTest, SizeHardLevelsAndCurves) {
  const Shipped& s = Load();
  const auto& entries = s.catalogue.levels;
  EXPECT_GE(entries.size(), 120u);
  int hard = 0, spline = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].isHardLevel) {
      ++hard;
      EXPECT_GE(i, 4u) << "hard level at position " << i;
      // The check above does not stop the test, so position 0 can get here, and i - 1 would wrap
      // around for an unsigned index.
      if (i > 0) {
        EXPECT_FALSE(entries[i - 1].isHardLevel) << "two hard levels in a row at " << i;
      }
    }
    const LevelFile& level = s.levels[i];
    // A path of two points is a straight line. The spline flag alone does not count as a curve;
    // some path must have a point between its ends.
    bool curved =
        std::any_of(level.paths.begin(), level.paths.end(), [](const LevelPath& p) { return p.points.size() > 2; });
    if (level.useSpline && curved) ++spline;
  }
  EXPECT_GE(hard, 12);
  EXPECT_GE(spline, 20);
}

TEST(ShippedCatalogueTest, EveryLevelHasAPlayableHintAndTuning) {
  const Shipped& s = Load();
  for (std::size_t i = 0; i < s.levels.size(); ++i) {
    const LevelFile& level = s.levels[i];
    const auto& entry = s.catalogue.levels[i];
    SCOPED_TRACE(entry.levelFile.string());
    // This stops the whole test at the first level without a hint, since the lines below
    // dereference it.
    ASSERT_TRUE(level.hint.has_value());
    EXPECT_GE(level.hint->speed, 3.0f);
    EXPECT_LE(level.hint->speed, 4.0f);
    // Accepts wait times from 0.5 to 1.5.
    EXPECT_NEAR(level.hint->waitTime, 1.0f, 0.5f);
    EXPECT_TRUE(LevelGraph::RouteTracesFigure(level, level.hint->Route(level.useSpline)));
    EXPECT_GE(entry.lvlTime, 30.0f);
    EXPECT_LE(entry.lvlTime, 90.0f);
    EXPECT_FALSE(entry.drawLineColor == engine::Gradient()) << "no drawn-line colour";
    EXPECT_GE(level.edgeJumpDistance, 0.5f);
  }
}

TEST(ShippedCatalogueTest, DifficultyRisesAlongTheCatalogue) {
  const Shipped& s = Load();
  const std::size_t n = s.levels.size();
  // With at least 40 levels each quarter averages 10 or more, so one odd level has little weight.
  ASSERT_GE(n, 40u);
  auto mean = [&](std::size_t from, std::size_t to) {
    float sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += LevelGraph::Difficulty(s.levels[i]);
    return sum / static_cast<float>(to - from);
  };
  // For 120 levels this compares positions 0 to 29 with 90 to 119. The last mean must exceed the
  // first by more than 0.2, not merely be larger.
  float first = mean(0, n / 4), last = mean(n - n / 4, n);
  EXPECT_LT(first + 0.2f, last) << "first quarter " << first << ", last quarter " << last;
}

TEST(ShippedCatalogueTest, OrderedByTheGradeAPlayerMeets) {
  const Shipped& s = Load();
  const std::size_t n = s.levels.size();
  ASSERT_GE(n, 20u);
  // No dip: from the eleventh level on, no figure has fewer than 60% of the median edge count of
  // the ten before it.
  for (std::size_t i = 10; i < n; ++i) {
    std::vector<std::size_t> before;
    for (std::size_t k = i - 10; k < i; ++k) before.push_back(s.levels[k].paths.size());
    std::sort(before.begin(), before.end());
    // The median of ten sorted values is the mean of the fifth and sixth. A median of 10 edges,
    // for instance, asks for at least 6 in the next level.
    float median = (float(before[4]) + float(before[5])) / 2;
    EXPECT_GE(float(s.levels[i].paths.size()), 0.6f * median)
        << "position " << i << " (" << s.catalogue.levels[i].levelFile.filename().string() << ") has "
        << s.levels[i].paths.size() << " edges after a median of " << median;
  }
  // Each hard level is harder than every level of the stretch leading up to it.
  std::vector<float> grade;
  for (const auto& level : s.levels) grade.push_back(LevelGraph::PlayerGrade(level));
  std::size_t from = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!s.catalogue.levels[i].isHardLevel) continue;
    // Equal grades are accepted. The stretch starts after the previous hard level, so hard levels
    // are not compared with each other, and levels after the last one are not checked here.
    for (std::size_t k = from; k < i; ++k) EXPECT_LE(grade[k], grade[i]) << "position " << k << " before hard " << i;
    from = i + 1;
  }
}

TEST(ShippedCatalogueTest, MostlySymmetricWithManyHandDrawnShapes) {
  const Shipped& s = Load();
  int symmetric = 0, handDrawn = 0;
  for (std::size_t i = 0; i < s.levels.size(); ++i) {
    if (LevelGraph::IsMirrorSymmetric(s.levels[i])) ++symmetric;
    // Generated figures are named by the generator's prefix; every other figure is drawn by hand.
    if (!s.catalogue.levels[i].levelFile.filename().string().starts_with("gen")) ++handDrawn;
  }
  // At least two thirds must be symmetric, written as a product to avoid integer division: 120
  // levels need 80.
  EXPECT_GE(3 * symmetric, 2 * int(s.levels.size())) << symmetric << " of " << s.levels.size() << " are symmetric";
  EXPECT_GE(handDrawn, 40);
}
