/*
 * Judges a catalogue against the rules of a course and collects one message per finding. Check
 * runs four passes in a fixed order (size, teaching, growth, duplicates), and each appends to the
 * same vector, so the messages come out in that order too. The passes read a level's flags and
 * file name from the catalogue and its figure from the parallel `levels` vector, so both must have
 * the same length and order. The small predicates at the end give the passes their notions of
 * generated, loop, crossing and curve.
 */
#include "CourseCheck.hpp"

#include <algorithm>

#include "FigureSignature.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace CourseCheck {

namespace {

std::string Level(std::size_t i, const Catalogue& catalogue) {
  return "level " + std::to_string(i + 1) + " (" + catalogue.levels[i].levelFile.filename().string() + ")";
}

bool TwoOdd(const LevelFile& level) { return LevelGraph::OddCorners(level).size() == 2; }

// Generated and designed figures follow different rules: a generated one is checked for tails and
// symmetry, a designed one for a name. Only designed ones count towards kMinDesigned.
void CheckSize(const Catalogue& catalogue, const std::vector<LevelFile>& levels, std::vector<std::string>& out) {
  const std::size_t n = levels.size();
  if (n < kMinLevels)
    out.push_back("course: " + std::to_string(n) + " levels; at least " + std::to_string(kMinLevels) + " needed");
  // `firstGenerated` starts at n, meaning none found, which can never be below n - n / 3, so a
  // catalogue without generated figures passes the position rule. With 150 levels the limit is 150
  // - 50 = 100, so index 100, shown as level 101, is the first place a generated figure may take.
  std::size_t designed = 0, firstGenerated = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsGenerated(catalogue.levels[i])) {
      firstGenerated = std::min(firstGenerated, i);
      auto degrees = LevelGraph::Degrees(levels[i]);
      if (std::count(degrees.begin(), degrees.end(), 1) > 0)
        out.push_back(Level(i, catalogue) + ": generated figure with a dangling tail (a corner with one edge)");
      // A generated figure looks designed when it is its own mirror image; otherwise it is a scribble.
      if (!LevelGraph::IsMirrorSymmetric(levels[i]))
        out.push_back(Level(i, catalogue) + ": generated figure that is not mirror-symmetric (a scribble)");
      continue;
    }
    ++designed;
    if (levels[i].name.empty()) out.push_back(Level(i, catalogue) + ": designed figure without a \"name\"");
  }
  if (designed < kMinDesigned)
    out.push_back("course: " + std::to_string(designed) + " designed figures; at least " +
                  std::to_string(kMinDesigned) + " needed");
  // Generated figures only fill in among the last third.
  if (firstGenerated < n - n / 3)
    out.push_back(Level(firstGenerated, catalogue) + ": generated figure before level " +
                  std::to_string(n - n / 3 + 1) + " (generated figures belong to the last third)");
}

// Works on indices from 0 and adds 1 only in messages. The limits translate directly:
// kFreeLoopLevels = 3 is both the number of free levels and the index of the first level after
// them.
void CheckTeaching(const Catalogue& catalogue, const std::vector<LevelFile>& levels, std::vector<std::string>& out) {
  const std::size_t n = levels.size();
  // Slides one level at a time, so the first window is levels 4-13 and the next 5-14. A catalogue
  // shorter than 13 levels has no full window and skips the rule.
  for (std::size_t s = kFreeLoopLevels; s + kWindow <= n; ++s) {
    std::size_t twoOdd = 0;
    for (std::size_t i = s; i < s + kWindow; ++i) twoOdd += TwoOdd(levels[i]);
    if (twoOdd < kMinTwoOddPerWindow) {
      out.push_back("course: levels " + std::to_string(s + 1) + "-" + std::to_string(s + kWindow) + ": only " +
                    std::to_string(twoOdd) + " have exactly two odd corners (at least " +
                    std::to_string(kMinTwoOddPerWindow) + " of every " + std::to_string(kWindow) + " needed)");
      // Overlapping windows would mostly repeat the same shortage, so only the first failing one
      // is reported.
      break;
    }
  }
  std::size_t loops = 0;
  for (std::size_t i = 0; i < std::min(n, kOpening); ++i) loops += IsPlainLoop(levels[i]);
  if (loops > kMaxOpeningLoops)
    out.push_back("course: " + std::to_string(loops) + " plain loops among the first " + std::to_string(kOpening) +
                  " levels (at most " + std::to_string(kMaxOpeningLoops) + ")");

  struct Idea {
    const char* name;
    std::size_t first;
  };
  // Gives the index of the first level for which `has` holds, or n when there is none. The
  // messages and the spacing check below both read n as "never comes".
  auto first = [&](auto&& has) {
    for (std::size_t i = 0; i < n; ++i)
      if (has(i)) return i;
    return n;
  };
  std::vector<Idea> ideas = {
      {"the first curves", first([&](std::size_t i) { return HasCurve(levels[i]); })},
      {"the first crossing figure", first([&](std::size_t i) { return HasCrossing(levels[i]); })},
      {"the first hard level", first([&](std::size_t i) { return catalogue.levels[i].isHardLevel; })},
      {"the first figure that passes a corner twice",
       first([&](std::size_t i) { return PassesACornerTwice(levels[i]); })},
  };
  // Accepts indices 3 to 29, which are levels 4 to 30.
  for (const Idea& idea : ideas)
    if (idea.first < kFreeLoopLevels || idea.first >= kIdeasBy)
      out.push_back(
          "course: " + std::string(idea.name) + " " +
          (idea.first == n ? std::string("never comes") : "comes at level " + std::to_string(idea.first + 1)) +
          " (new ideas arrive from level " + std::to_string(kFreeLoopLevels + 1) + " to level " +
          std::to_string(kIdeasBy) + ")");
  // Once sorted by arrival, comparing neighbours is enough to check the spacing. Ideas that never
  // come carry n, so they sink to the end and the `first < n` test skips them. An idea at level 5
  // followed by one at level 7 is reported, since index 6 is below 4 + 3; at level 8 it passes.
  std::sort(ideas.begin(), ideas.end(), [](const Idea& a, const Idea& b) { return a.first < b.first; });
  for (std::size_t k = 1; k < ideas.size(); ++k)
    if (ideas[k].first < n && ideas[k].first < ideas[k - 1].first + kIdeaSpacing)
      out.push_back("course: " + std::string(ideas[k].name) + " at level " + std::to_string(ideas[k].first + 1) +
                    " follows " + ideas[k - 1].name + " at level " + std::to_string(ideas[k - 1].first + 1) +
                    " too soon (at least " + std::to_string(kIdeaSpacing) + " levels apart)");
}

void CheckGrowth(const Catalogue& catalogue, const std::vector<LevelFile>& levels, std::vector<std::string>& out) {
  const std::size_t n = levels.size();
  // No dip: from the eleventh level on, no figure has fewer than 60% of the median edge count of the
  // ten before it.
  for (std::size_t i = 10; i < n; ++i) {
    std::vector<std::size_t> before;
    for (std::size_t k = i - 10; k < i; ++k) before.push_back(levels[k].paths.size());
    std::sort(before.begin(), before.end());
    // With ten sorted counts the median is the mean of the fifth and sixth. At a median of 10, a
    // figure with 5 edges is reported and one with 7 is not.
    float median = (float(before[4]) + float(before[5])) / 2;
    if (float(levels[i].paths.size()) < 0.6f * median)
      out.push_back(Level(i, catalogue) + ": " + std::to_string(levels[i].paths.size()) + " edges after a median of " +
                    LevelGraph::FormatNumber(median) + " (a dip in size)");
  }
  std::vector<float> difficulty, grade;
  for (const auto& level : levels) {
    difficulty.push_back(LevelGraph::Difficulty(level));
    grade.push_back(LevelGraph::PlayerGrade(level));
  }
  // From eight levels on, each quarter holds at least two figures. With 150 levels the means cover
  // the first 37 and the last 37.
  if (n >= 8) {
    auto mean = [&](std::size_t from, std::size_t to) {
      float sum = 0;
      for (std::size_t i = from; i < to; ++i) sum += difficulty[i];
      return sum / float(to - from);
    };
    float early = mean(0, n / 4), late = mean(n - n / 4, n);
    // The negated comparison also reports a mean that is not a number, which a plain `>=` would
    // let through.
    if (!(early + 0.2f < late))
      out.push_back("course: difficulty does not rise: first quarter " + LevelGraph::FormatNumber(early) +
                    ", last quarter " + LevelGraph::FormatNumber(late) + " (at least 0.2 more needed)");
  }
  // Start of the stretch since the previous hard level. Each hard level is compared by grade only
  // with the levels in that stretch, not with earlier hard ones.
  std::size_t from = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!catalogue.levels[i].isHardLevel) continue;
    if (!TwoOdd(levels[i]))
      out.push_back(Level(i, catalogue) + ": hard level with " +
                    std::to_string(LevelGraph::OddCorners(levels[i]).size()) +
                    " odd corners (a hard level has exactly two, so its start is the trap)");
    // The test comes before the subtraction because the indices are unsigned and i - 5 would wrap
    // around for the first levels. Near either end the window simply shrinks: index 2 is measured
    // within indices 0 to 7.
    std::size_t lo = i >= kHardNeighbourhood ? i - kHardNeighbourhood : 0;
    std::size_t hi = std::min(n, i + kHardNeighbourhood + 1);
    std::size_t harder = 0;
    for (std::size_t k = lo; k < hi; ++k) harder += difficulty[k] > difficulty[i];
    // The hard level itself counts in hi - lo but never as harder. In a full window of 11, two
    // harder levels pass (8 < 11) and three fail (12 >= 11); in a window of 8, two already fail.
    if (4 * harder >= hi - lo)
      out.push_back(Level(i, catalogue) + ": hard level with difficulty " + LevelGraph::FormatNumber(difficulty[i]) +
                    ", " + std::to_string(harder) + " of the " + std::to_string(hi - lo) +
                    " levels around it are harder (it must be in their top quarter)");
    for (std::size_t k = from; k < i; ++k)
      if (grade[k] > grade[i]) {
        out.push_back(Level(i, catalogue) + ": hard level graded " + LevelGraph::FormatNumber(grade[i]) + " below " +
                      Level(k, catalogue) + " graded " + LevelGraph::FormatNumber(grade[k]) + " before it");
        // One message per hard level is enough, so the search ends at the first level graded above
        // it.
        break;
      }
    from = i + 1;
  }
}

// Compares each pair of figures once, always reporting the later one as the copy.
void CheckDuplicates(const Catalogue& catalogue, const std::vector<LevelFile>& levels, std::vector<std::string>& out) {
  std::vector<FigureSignature> signatures;
  for (const auto& level : levels) signatures.push_back(FigureSignature::Of(level));
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (std::size_t j = i + 1; j < levels.size(); ++j)
      if (signatures[i].Matches(signatures[j])) {
        out.push_back(Level(j, catalogue) + ": near-duplicate of " + Level(i, catalogue) +
                      " (same corner degrees and layout)");
        // Leaves the inner loop only. Three alike figures give two messages: the second against
        // the first, then the third against the second.
        break;
      }
}

}  // namespace

bool IsGenerated(const CatalogueEntry& entry) {
  return entry.levelFile.filename().string().starts_with(kGeneratedPrefix);
}

// The test for an empty list is needed because `all_of` is true on an empty range, which would
// make a figure without corners a loop.
bool IsPlainLoop(const LevelFile& level) {
  auto degrees = LevelGraph::Degrees(level);
  return !degrees.empty() && std::all_of(degrees.begin(), degrees.end(), [](int d) { return d == 2; });
}

// Fairness is checked on a copy with crossings disallowed, so that crossings the level itself
// permits are reported as well. The result depends on the words "crosses edge" in CheckFairness's
// messages; rewording them there would make this return false for every figure.
bool HasCrossing(const LevelFile& level) {
  LevelFile strict = level;
  strict.crossings = false;
  for (const auto& p : LevelGraph::CheckFairness(strict))
    if (p.find("crosses edge") != std::string::npos) return true;
  return false;
}

// A path with only its two end points is straight; a third point makes it count as curved.
bool HasCurve(const LevelFile& level) {
  return std::any_of(level.paths.begin(), level.paths.end(), [](const LevelPath& p) { return p.points.size() > 2; });
}

bool PassesACornerTwice(const LevelFile& level) {
  auto degrees = LevelGraph::Degrees(level);
  return std::any_of(degrees.begin(), degrees.end(), [](int d) { return d >= 4; });
}

std::vector<std::string> Check(const Catalogue& catalogue, const std::vector<LevelFile>& levels) {
  std::vector<std::string> out;
  CheckSize(catalogue, levels, out);
  CheckTeaching(catalogue, levels, out);
  CheckGrowth(catalogue, levels, out);
  CheckDuplicates(catalogue, levels, out);
  return out;
}

}  // namespace CourseCheck
