/*
 * Runs the course command of the built level tool on the shipped catalogue and on altered copies
 * of it, then checks the exit code and the printed text. SetUp loads the catalogue and its figures
 * in the same order, so one index finds a level in both shipped_ and levels_. Each case edits a
 * fresh copy of the JSON and returns text the tool must print; Check writes that copy to disk and
 * runs the tool on it. Indexes count from 0 here, level numbers in the messages from 1.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/LevelGraph.hpp"
#include "engine/Json.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(ONELINE_BINARY_DIR) / "oneline-levels";
const fs::path kLevels = fs::path(ONELINE_SOURCE_DIR) / "levels";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes a copy because it clears `crossings`; the caller's level keeps its flag. The answer rests
// on the words "crosses edge" in what CheckFairness reports, so a change of that wording must be
// made here too.
bool HasCrossing(LevelFile level) {
  level.crossings = false;
  auto problems = LevelGraph::CheckFairness(level);
  return std::any_of(problems.begin(), problems.end(),
                     [](const std::string& p) { return p.find("crosses edge") != std::string::npos; });
}

// True when every corner has exactly two edges. A square gives 2, 2, 2, 2 and counts; one diagonal
// raises two of its corners to 3, and it no longer does.
bool IsPlainLoop(const LevelFile& level) {
  auto d = LevelGraph::Degrees(level);
  return std::all_of(d.begin(), d.end(), [](int k) { return k == 2; });
}

// With two odd corners a one-stroke route must start at one and end at the other; with none it
// returns to its start.
bool TwoOdd(const LevelFile& level) { return LevelGraph::OddCorners(level).size() == 2; }

// A copy of the shipped course in a folder of its own (its figures seen through a link to the shipped
// ones), which each case breaks in one way before the level tool checks it.
class CourseCheckTest : public testing::Test {
 public:
  // A skip or a failed ASSERT in here keeps the test body from running, so the cases can count on
  // a full shipped_ and levels_.
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << kTool << " is not built";
    fs::create_directory_symlink(kLevels / "figures", dir_.path / "figures");
    // A real folder beside the link: figures written by the cases land here and not, through the
    // link, among the shipped ones.
    fs::create_directories(dir_.path / "extra");
    auto json = engine::ReadJsonFile(kLevels / "catalogue.json");
    ASSERT_TRUE(json) << json.error();
    shipped_ = *json;
    for (const auto& entry : shipped_["levels"]) {
      auto level = LoadLevelFile(kLevels / entry["level"].get<std::string>());
      ASSERT_TRUE(level) << level.error();
      levels_.push_back(*level);
    }
  }

  struct Run {
    int exitCode = -1;
    std::string out;
  };
  Run Check(const engine::Json& catalogue) {
    fs::path file = dir_.path / "catalogue.json";
    std::ofstream(file) << catalogue.dump(1);
    fs::path out = dir_.path / "out.txt";
    // The order of the redirections matters: 2>&1 after > sends errors to the same file, so a
    // message is found whichever stream it went to.
    std::string command = "'" + kTool.string() + "' course '" + file.string() + "' >'" + out.string() + "' 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out)};
  }

  std::size_t Count() const { return levels_.size(); }
  const LevelFile& Figure(std::size_t i) const { return levels_[i]; }
  // Reads shipped_, which the cases leave alone, so it still gives the original path after a case
  // has swapped entries in its copy.
  std::string File(std::size_t i) const { return shipped_["levels"][i]["level"].get<std::string>(); }
  bool Generated(std::size_t i) const { return fs::path(File(i)).filename().string().starts_with("gen"); }
  bool Hard(std::size_t i) const { return shipped_["levels"][i]["isHardLevel"].get<bool>(); }
  // A miss is recorded as a failure but does not stop the case, which goes on with `from` as its
  // index.
  std::size_t Find(const std::function<bool(std::size_t)>& match, std::size_t from = 0) const {
    for (std::size_t i = from; i < Count(); ++i)
      if (match(i)) return i;
    ADD_FAILURE() << "no level from position " << from << " fits the case";
    return from;
  }
  // Writes a figure into the course's extra/ folder; returns its path as the catalogue names it.
  std::string Extra(const std::string& name, const LevelFile& level) {
    EXPECT_TRUE(SaveLevelFile(dir_.path / "extra" / name, level));
    return "extra/" + name;
  }

  testsupport::TempDir dir_{"course"};
  engine::Json shipped_;
  std::vector<LevelFile> levels_;
};

struct Case {
  const char* rule;
  // Breaks the rule in `course` (the shipped catalogue's JSON); returns what the check must say.
  std::function<std::string(CourseCheckTest&, engine::Json& levels)> breakIt;
};

}  // namespace

TEST_F(CourseCheckTest, TheShippedCatalogueIsACourse) {
  Run run = Check(shipped_);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find(std::to_string(Count()) + " levels make a course"), std::string::npos) << run.out;
}

TEST_F(CourseCheckTest, EachRuleFailsOnACourseThatBreaksIt) {
  auto level = [](std::size_t i) { return "level " + std::to_string(i + 1); };
  const Case cases[] = {
      {"at least 150 levels",
       [](CourseCheckTest& t, engine::Json& l) {
         // Taking off one level breaks the rule only while the shipped course has exactly 150,
         // leaving 149; a longer course needs more taken off here.
         l.erase(l.size() - 1);
         return "course: " + std::to_string(t.Count() - 1) + " levels; at least 150 needed";
       }},
      {"at least 100 designed figures",
       [](CourseCheckTest& t, engine::Json& l) {
         std::size_t designed = 0;
         for (std::size_t i = 0; i < t.Count(); ++i) designed += !t.Generated(i);
         // The last designed figures turn into generated ones until 99 are left.
         for (std::size_t i = t.Count(); i-- > 0 && designed > 99;)
           if (!t.Generated(i)) {
             l[i]["level"] = t.Extra("gen-copy-" + std::to_string(i) + ".json", t.Figure(i));
             --designed;
           }
         return std::string("course: 99 designed figures; at least 100 needed");
       }},
      {"a designed figure has a name",
       [&](CourseCheckTest& t, engine::Json& l) {
         LevelFile nameless = t.Figure(0);
         nameless.name.clear();
         l[0]["level"] = t.Extra("nameless.json", nameless);
         return level(0) + " (nameless.json): designed figure without a \"name\"";
       }},
      {"generated figures only in the last third",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t g = t.Find([&](std::size_t i) { return t.Generated(i); });
         std::swap(l[50]["level"], l[g]["level"]);
         // With 150 levels the last third starts at 150 - 50 + 1, which is level 101.
         return level(50) + " (" + fs::path(t.File(g)).filename().string() + "): generated figure before level " +
                std::to_string(t.Count() - t.Count() / 3 + 1);
       }},
      {"generated figures without dangling tails",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t g = t.Find([&](std::size_t i) { return t.Generated(i); });
         LevelFile tail = t.Figure(g);
         // Read before the push, so it is the index the new corner will get: with eight corners,
         // numbered 0 to 7, it is 8.
         int end = static_cast<int>(tail.corners.size());
         engine::Vector2 from = tail.corners[0].position, to{from.x, from.y + 1.5f};
         tail.corners.push_back({to});
         tail.paths.push_back({{0, end}, {from, to}});
         l[g]["level"] = t.Extra("gen-tail.json", tail);
         return level(g) + " (gen-tail.json): generated figure with a dangling tail";
       }},
      {"generated figures are mirror-symmetric",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t g = t.Find([&](std::size_t i) { return t.Generated(i); });
         LevelFile lopsided = t.Figure(g);
         lopsided.corners[0].position.x += 0.5f;
         lopsided.paths[0].points.front().x += 0.5f;
         l[g]["level"] = t.Extra("gen-lopsided.json", lopsided);
         return level(g) + " (gen-lopsided.json): generated figure that is not mirror-symmetric";
       }},
      {"five of every ten levels from level 4 on have two odd corners",
       [](CourseCheckTest& t, engine::Json& l) {
         std::size_t even = t.Find([&](std::size_t i) { return !TwoOdd(t.Figure(i)); }, 30);
         for (std::size_t i = 3; i < 13; ++i)
           if (TwoOdd(t.Figure(i))) l[i]["level"] = t.File(even);
         return std::string("course: levels 4-13: only 0 have exactly two odd corners");
       }},
      {"at most four plain loops among the first 27",
       [](CourseCheckTest& t, engine::Json& l) {
         std::size_t loop = t.Find([&](std::size_t i) { return IsPlainLoop(t.Figure(i)); });
         // Five copies exceed the limit of four by themselves. Shipped loops may add to them, so
         // the expected text leaves out the total.
         for (std::size_t i = 20; i < 25; ++i) l[i]["level"] = t.File(loop);
         return std::string("plain loops among the first 27 levels (at most 4)");
       }},
      {"new ideas from level 4 on",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t curve = t.Find([&](std::size_t i) {
           const auto& paths = t.Figure(i).paths;
           return std::any_of(paths.begin(), paths.end(), [](const LevelPath& p) { return p.points.size() > 2; });
         });
         std::swap(l[1]["level"], l[curve]["level"]);
         return std::string("course: the first curves comes at level 2");
       }},
      {"new ideas apart",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t crossing = t.Find([&](std::size_t i) { return HasCrossing(t.Figure(i)); });
         // With the first crossing figure at index 20, this would make level 22 hard right after
         // level 21. No earlier level may be hard, or the message would name that one.
         l[crossing + 1]["isHardLevel"] = true;
         return "course: the first hard level at " + level(crossing + 1) + " follows the first crossing figure at " +
                level(crossing) + " too soon";
       }},
      {"a hard level has two odd corners",
       [&](CourseCheckTest& t, engine::Json& l) {
         // Starting at 40 keeps i - 1 in range. A figure that can be traced in one stroke has 0 or
         // 2 odd corners, so one without two has the 0 expected below.
         std::size_t even = t.Find([&](std::size_t i) { return !TwoOdd(t.Figure(i)) && !t.Hard(i - 1); }, 40);
         l[even]["isHardLevel"] = true;
         return level(even) + " (" + fs::path(t.File(even)).filename().string() + "): hard level with 0 odd corners";
       }},
      {"a hard level is among the most difficult around it",
       [](CourseCheckTest& t, engine::Json& l) {
         std::size_t hard = t.Find([&](std::size_t i) { return t.Hard(i); });
         std::size_t easiest = hard;
         // Only figures with two odd corners are candidates, so the swap leaves the hard level
         // valid in that respect and only its difficulty is wrong.
         for (std::size_t i = 3; i < hard; ++i)
           if (TwoOdd(t.Figure(i)) && LevelGraph::Difficulty(t.Figure(i)) < LevelGraph::Difficulty(t.Figure(easiest)))
             easiest = i;
         std::swap(l[hard]["level"], l[easiest]["level"]);
         return std::string("levels around it are harder (it must be in their top quarter)");
       }},
      {"a hard level is graded above the levels since the hard level before",
       [&](CourseCheckTest& t, engine::Json& l) {
         std::size_t first = t.Find([&](std::size_t i) { return t.Hard(i); });
         std::size_t second = t.Find([&](std::size_t i) { return t.Hard(i); }, first + 1);
         // With 150 levels the second index is 99, so the figure of level 100 lands just before
         // the second hard level. That level then no longer stands above all those since the first
         // hard one.
         std::swap(l[second - 1]["level"], l[t.Count() - 1 - 50]["level"]);
         return level(second) + " (" + fs::path(t.File(second)).filename().string() + "): hard level graded";
       }},
      {"no dip in size",
       [&](CourseCheckTest& t, engine::Json& l) {
         l[120]["level"] = t.File(0);
         return level(120) + " (" + fs::path(t.File(0)).filename().string() +
                "): " + std::to_string(t.Figure(0).paths.size()) + " edges after a median of";
       }},
      {"difficulty rises",
       [](CourseCheckTest&, engine::Json& l) {
         std::reverse(l.begin(), l.end());
         return std::string("course: difficulty does not rise");
       }},
      {"no two figures alike",
       [&](CourseCheckTest& t, engine::Json& l) {
         l[61]["level"] = t.File(60);
         return level(61) + " (" + fs::path(t.File(60)).filename().string() + "): near-duplicate of " + level(60);
       }},
      {"no figure alike the mirror image of another",
       [&](CourseCheckTest& t, engine::Json& l) {
         // A symmetric figure equals its own mirror image and would only repeat the plain
         // duplicate case above.
         std::size_t lopsided = t.Find([&](std::size_t i) { return !LevelGraph::IsMirrorSymmetric(t.Figure(i)); }, 40);
         LevelFile mirrored = t.Figure(lopsided);
         // Corners and edge points must flip together, or the edges would no longer end on their
         // corners.
         for (auto& c : mirrored.corners) c.position.x = -c.position.x;
         for (auto& p : mirrored.paths)
           for (auto& q : p.points) q.x = -q.x;
         l[lopsided + 1]["level"] = t.Extra("mirrored.json", mirrored);
         return level(lopsided + 1) + " (mirrored.json): near-duplicate of " + level(lopsided);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    engine::Json course = shipped_;
    std::string says = c.breakIt(*this, course["levels"]);
    Run run = Check(course);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // Searched for as part of the output, because one edit can break several rules at once and the
    // tool may print more than this.
    EXPECT_NE(run.out.find(says), std::string::npos) << "expected: " << says << "\ngot:\n" << run.out;
  }
}
