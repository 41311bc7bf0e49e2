/*
 * Runs the built oneline-levels program through the shell, one command after another, and checks
 * its exit code, its two output streams and the files it writes. Each test works in a folder of
 * its own, filled by Write and emptied around the test, so the shipped levels are only read or
 * copied. Files the tool has changed are loaded again with the game's own loaders, which ties the
 * tool's output to what the game can read. The tests expect exit code 0 for success, 1 for a
 * problem with a level or catalogue and 2 for a wrong command line.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/LevelGraph.hpp"
#include "flow/CatalogueFile.hpp"

using namespace game;

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(ONELINE_BINARY_DIR) / "oneline-levels";
// ONELINE_SOURCE_DIR must expand to a string literal, since it is joined to the literal after it
// at compile time.
const std::string kCatalogue = ONELINE_SOURCE_DIR "/levels/catalogue.json";

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// Reads in binary, so that comparing two results compares the files byte for byte. A file that
// cannot be opened gives an empty string, so two missing files would compare equal.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes one shell word of any argument. Nothing is special between single quotes except the quote
// itself, which closes them, appears escaped and opens them again: it's becomes 'it'\''s'. An
// empty argument becomes '' and is still passed on.
std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class LevelToolTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << kTool << " is not built";
    // Process id and test name together keep tests that run at the same time in separate processes
    // out of each other's folder.
    dir_ = fs::temp_directory_path() / ("oneline-levels-test-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run may still be there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, and then dir_ was never set.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  ToolRun Tool(const std::vector<std::string>& args) {
    std::string command = Quote(kTool.string());
    for (const auto& a : args) command += " " + Quote(a);
    fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    // Both output files are overwritten by the next call, which is why their text is read into the
    // result at once.
    int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }

  // Creates the folders in `name` too, as in "figures/envelope.json". The unnamed stream closes at
  // the end of its statement, so the text is on disk before a tool run needs it.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }

  fs::path dir_;
};

// The envelope: rectangle and flap; corners 2 and 3 are odd. Its camera is close enough for it to
// fill the free board.
const char* kEnvelope = R"({
  "cameraSize": 9,
  "corners": [{"position": [-3, -2]}, {"position": [3, -2]}, {"position": [3, 2]}, {"position": [-3, 2]},
              {"position": [0, 0]}],
  "paths": [{"corners": [0, 1], "points": [[-3, -2], [3, -2]]}, {"corners": [1, 2], "points": [[3, -2], [3, 2]]},
            {"corners": [2, 3], "points": [[3, 2], [-3, 2]]}, {"corners": [3, 0], "points": [[-3, 2], [-3, -2]]},
            {"corners": [3, 4], "points": [[-3, 2], [0, 0]]}, {"corners": [4, 2], "points": [[0, 0], [3, 2]]}]
})";

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(LevelToolTest, HelpDescribesEveryCommand) {
  ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* command :
       {"validate FILE", "solve FILE [--hint]", "generate --seed N --count K --out DIR", "stats FILE"})
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
  // No level file is named here, so help must be answered before the arguments are checked.
  EXPECT_EQ(Tool({"solve", "--help"}).exitCode, 0);
}

// Each row is one wrong command line with a piece of the message it must give on stderr. The level
// file is real, so only the arguments can be at fault.
TEST_F(LevelToolTest, UsageErrorsExitTwo) {
  fs::path level = Write("envelope.json", kEnvelope);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "usage: oneline-levels"},
      {{"render-all"}, "unknown command 'render-all'"},
      {{"validate"}, "name at least one"},
      {{"validate", "--strict", level.string()}, "unknown option '--strict'"},
      {{"solve", level.string(), level.string()}, "name exactly one level file"},
      {{"solve", level.string(), "--hints"}, "unknown option '--hints'"},
      {{"generate", "--count", "3", "--out", dir_.string()}, "--seed, --count and --out are required"},
      {{"generate", "--seed", "x", "--count", "3", "--out", dir_.string()}, "--seed takes an integer"},
      {{"generate", "--seed", "1", "--count", "0", "--out", dir_.string()}, "--count takes an integer"},
      {{"generate", "--seed", "1", "--count", "2", "--out", dir_.string(), "--start-difficulty", "2"},
       "--start-difficulty takes a number from 0 to 1"},
      {{"stats"}, "name at least one"},
  };
  for (const auto& c : cases) {
    ToolRun run = Tool(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(run.exitCode, 2) << joined;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << joined << ": " << run.err;
  }
}

TEST_F(LevelToolTest, ValidateAcceptsTheShippedCatalogue) {
  ToolRun run = Tool({"validate", kCatalogue});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST_F(LevelToolTest, ValidateReportsEachProblemWithFileAndPlace) {
  std::string broken = kEnvelope;
  // Edge 3 runs from corner 3 to corner 0 at (-3, -2). The 19 characters of its point list are
  // replaced so that it ends at (-3, -1), one unit off that corner.
  broken.replace(broken.find("[[-3, 2], [-3, -2]]"), 19, "[[-3, 2], [-3, -1]]");
  fs::path bad = Write("house.json", broken);
  fs::path good = Write("envelope.json", kEnvelope);
  ToolRun run = Tool({"validate", good.string(), bad.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(bad.string() + ": edge 3: last point (-3, -1) is not on corner 0 (-3, -2)"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find(good.string()), std::string::npos) << run.out;

  // The second corner has one coordinate instead of two. This fails while the file is loaded, and
  // the message names the place in the JSON, not an edge.
  fs::path malformed =
      Write("malformed.json", R"({"corners": [{"position": [0, 0]}, {"position": [2]}], "paths": []})");
  ToolRun parse = Tool({"validate", malformed.string()});
  EXPECT_EQ(parse.exitCode, 1);
  EXPECT_NE(parse.out.find(malformed.string() + ": corners[1].position: expected a point [x, y]"), std::string::npos)
      << parse.out;
}

TEST_F(LevelToolTest, ValidateWantsTheFigureToFillTheFreeBoard) {
  // The envelope is 6 wide: 53% of the 11.25 of the free board's width at the default cameraSize 10.
  std::string far = kEnvelope;
  // Without its own cameraSize the level gets the default of 10. The height, 4 of 12.292 or about
  // 33%, fills even less than the width, so the width is the share reported.
  far.erase(far.find("\"cameraSize\": 9,"), std::string("\"cameraSize\": 9,").size());
  fs::path level = Write("far.json", far);
  ToolRun run = Tool({"validate", level.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(level.string() + ": figure: fills only 53.333% of the free board at cameraSize 10 (11.25 "
                                          "wide, 12.292 high; at least 55% of its width or height needed)"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(CountLines(run.out), 1) << run.out;
}

TEST_F(LevelToolTest, ValidateChecksEveryLevelOfACatalogue) {
  Write("figures/envelope.json", kEnvelope);
  std::string levels;
  // Sixteen good entries put the missing file at index 16 and keep the catalogue above the 14
  // levels it must exceed. So exactly one problem line is expected.
  for (int i = 0; i < 16; ++i) levels += std::string(i ? "," : "") + R"({"level": "figures/envelope.json"})";
  levels += R"(, {"level": "figures/missing.json"})";
  fs::path catalogue = Write("catalogue.json", R"({"levels": [)" + levels + "]}");
  ToolRun run = Tool({"validate", catalogue.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("missing.json: cannot be read (levels[16] of " + catalogue.string() + ")"), std::string::npos)
      << run.out;
  EXPECT_EQ(CountLines(run.out), 1) << run.out;

  // The one figure is valid, so the number of levels is all that can fail.
  fs::path small = Write("small.json", R"({"levels": [{"level": "figures/envelope.json"}]})");
  ToolRun invariant = Tool({"validate", small.string()});
  EXPECT_EQ(invariant.exitCode, 1);
  EXPECT_NE(invariant.out.find(small.string() + ": has 1 levels; it needs more than 14"), std::string::npos)
      << invariant.out;
}

TEST_F(LevelToolTest, SolvePrintsARouteAndWritesTheHint) {
  fs::path level = Write("envelope.json", kEnvelope);
  ToolRun run = Tool({"solve", level.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Corners 2 and 3 have three edges each and the others two, so a route can start only at 2 or 3;
  // the test expects the lower one.
  EXPECT_NE(run.out.find("start at corner 2, 6 edges"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("corners: 2 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("edges: "), std::string::npos) << run.out;
  EXPECT_FALSE(LoadLevelFile(level)->hint.has_value()) << "solve without --hint changed the file";

  ToolRun hinted = Tool({"solve", level.string(), "--hint"});
  EXPECT_EQ(hinted.exitCode, 0) << hinted.out;
  auto loaded = LoadLevelFile(level);
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(loaded->hint);
  // The envelope came without a hint, so these are the values the tool fills in by itself.
  EXPECT_FLOAT_EQ(loaded->hint->speed, 3.0f);
  EXPECT_FLOAT_EQ(loaded->hint->waitTime, 1.0f);
  // A route over six straight edges passes seven corners, counting the start.
  EXPECT_EQ(loaded->hint->points.size(), 7u);
  EXPECT_TRUE(LevelGraph::CheckLevel(*loaded).empty());
  EXPECT_EQ(Tool({"validate", level.string()}).exitCode, 0);
}

TEST_F(LevelToolTest, SolveKeepsHintTuningAndUsesTheSplineOfASplineLevel) {
  std::string spline = kEnvelope;
  // Placed right after the opening brace. The old hint has a speed and a wait time to keep, and a
  // single point that the new route must replace.
  spline.replace(spline.find('{') + 1, 0,
                 R"("useSpline": true, "hint": {"points": [[0, 0]], "speed": 4, "waitTime": 2},)");
  // Renames the "points" key of each edge to "spline"; 8 is the length of the key with its quotes.
  // The three patterns cover the ways the edges' lists begin, and a renamed key no longer matches,
  // so the loop ends. The hint's own [[0, 0]] fits none of them and keeps its key.
  for (std::size_t at; (at = spline.find("\"points\": [[-3")) != std::string::npos ||
                       (at = spline.find("\"points\": [[3")) != std::string::npos ||
                       (at = spline.find("\"points\": [[0, 0], [3")) != std::string::npos;)
    spline.replace(at, 8, "\"spline\"");
  fs::path level = Write("spline.json", spline);
  ASSERT_TRUE(LoadLevelFile(level)) << LoadLevelFile(level).error();
  ToolRun run = Tool({"solve", level.string(), "--hint"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  auto loaded = LoadLevelFile(level);
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(loaded->hint);
  EXPECT_FLOAT_EQ(loaded->hint->speed, 4.0f);
  EXPECT_FLOAT_EQ(loaded->hint->waitTime, 2.0f);
  EXPECT_EQ(loaded->hint->spline.size(), 7u);
  EXPECT_TRUE(loaded->hint->points.empty());
  EXPECT_TRUE(LevelGraph::CheckHint(*loaded).empty());
}

TEST_F(LevelToolTest, SolveFailsOnAFigureWithoutRoute) {
  // A square with both diagonals: each of the 4 corners has three edges, while a single stroke
  // allows at most two odd corners.
  fs::path level = Write("cross.json", R"({
    "corners": [{"position": [-2, -2]}, {"position": [2, -2]}, {"position": [2, 2]}, {"position": [-2, 2]}],
    "paths": [{"corners": [0, 1], "points": [[-2, -2], [2, -2]]}, {"corners": [1, 2], "points": [[2, -2], [2, 2]]},
              {"corners": [2, 3], "points": [[2, 2], [-2, 2]]}, {"corners": [3, 0], "points": [[-2, 2], [-2, -2]]},
              {"corners": [0, 2], "points": [[-2, -2], [2, 2]]}, {"corners": [1, 3], "points": [[2, -2], [-2, 2]]}]})");
  ToolRun run = Tool({"solve", level.string(), "--hint"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot be traced in one stroke: 4 corners have an odd number of edges"), std::string::npos)
      << run.out;
  EXPECT_FALSE(LoadLevelFile(level)->hint.has_value());
}

TEST_F(LevelToolTest, GenerateIsDeterministicAndEveryFigurePasses) {
  fs::path a = dir_ / "a", b = dir_ / "b";
  std::vector<std::string> args = {"generate", "--seed", "11", "--count", "12", "--start-difficulty", "0.2"};
  auto withOut = [&](const fs::path& out) {
    auto v = args;
    v.push_back("--out");
    v.push_back(out.string());
    return v;
  };
  ToolRun first = Tool(withOut(a));
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_EQ(Tool(withOut(b)).exitCode, 0);
  int splineLevels = 0;
  std::vector<std::size_t> edges;
  for (int i = 0; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "gen-%03d.json", i);
    // Must come before the comparison below, since Slurp would read two missing files as equal.
    ASSERT_TRUE(fs::exists(a / name)) << name;
    EXPECT_EQ(Slurp(a / name), Slurp(b / name)) << name << " differs between two runs";
    auto level = LoadLevelFile(a / name);
    ASSERT_TRUE(level) << level.error();
    for (const auto& p : LevelGraph::CheckLevel(*level)) ADD_FAILURE() << name << ": " << p;
    ASSERT_TRUE(level->hint);
    // The flag picks the spline or the point list, whichever form the hint of this level uses.
    EXPECT_TRUE(LevelGraph::RouteTracesFigure(*level, level->hint->Route(level->useSpline))) << name;
    EXPECT_TRUE(level->corners.front().position.x >= -4.5f && level->corners.front().position.x <= 4.5f);
    if (level->useSpline) ++splineLevels;
    edges.push_back(level->paths.size());
  }
  EXPECT_GE(splineLevels, 1);
  // Sums of three figures even out the chance size of a single one when checking that later
  // figures have more edges.
  std::size_t early = edges[0] + edges[1] + edges[2], late = edges[9] + edges[10] + edges[11];
  EXPECT_LT(early, late);
  EXPECT_EQ(Tool({"validate", (a / "gen-000.json").string(), (a / "gen-011.json").string()}).exitCode, 0);

  ToolRun other = Tool({"generate", "--seed", "12", "--count", "1", "--out", (dir_ / "c").string()});
  ASSERT_EQ(other.exitCode, 0);
  EXPECT_NE(Slurp(dir_ / "c" / "gen-000.json"), Slurp(a / "gen-000.json")) << "the seed changes nothing";
}

TEST_F(LevelToolTest, StatsPrintsOneLinePerLevel) {
  fs::path level = Write("envelope.json", kEnvelope);
  ToolRun run = Tool({"stats", level.string()});
  EXPECT_EQ(run.exitCode, 0);
  // The two valid starts are the two odd corners. The text stops after "0." so that the exact
  // difficulty may change, as long as it stays below 1.
  EXPECT_NE(run.out.find(level.string() + ": edges 6, corners 5, odd corners 2, valid starts 2, difficulty 0."),
            std::string::npos)
      << run.out;

  ToolRun catalogue = Tool({"stats", kCatalogue});
  EXPECT_EQ(catalogue.exitCode, 0);
  auto entries = LoadCatalogue(kCatalogue);
  ASSERT_TRUE(entries);
  EXPECT_EQ(CountLines(catalogue.out), static_cast<int>(entries->levels.size()));
  EXPECT_NE(catalogue.out.find("[0] ordinary "), std::string::npos);
  EXPECT_NE(catalogue.out.find("] hard "), std::string::npos);
}

TEST_F(LevelToolTest, ValidateRejectsAFacetedCurveAndSmoothMendsIt) {
  // Edge 0 of the envelope bent into a coarse arc: five points, turning about 22 degrees at each.
  std::string arc = "[";
  // The circle's centre is (0, 1.15). The half angle is asin(3 / 4.35), about 43.6 degrees, so the
  // arc spans 87.2 degrees in four pieces and turns by 21.8 at each inner point, which the message
  // below shows as "21.".
  const float radius = 4.35f, half = std::asin(3 / radius);
  for (int i = 0; i <= 4; ++i) {
    float a = -3.14159265f / 2 - half + 2 * half * float(i) / 4;
    // The two end points are written exactly, because computed ones could miss corners 0 and 1 by
    // a rounding error.
    float x = i == 0 ? -3 : i == 4 ? 3 : radius * std::cos(a), y = i == 0 || i == 4 ? -2 : 1.15f + radius * std::sin(a);
    arc += std::string(i ? ", " : "") + "[" + LevelGraph::FormatNumber(x) + ", " + LevelGraph::FormatNumber(y) + "]";
  }
  arc += "]";
  std::string faceted = kEnvelope;
  faceted.replace(faceted.find("[[-3, -2], [3, -2]]"), 19, arc);
  fs::path file = Write("arc.json", faceted);
  ToolRun before = Tool({"validate", file.string()});
  EXPECT_EQ(before.exitCode, 1);
  EXPECT_NE(before.out.find(file.string() + ": edge 0: turns 21."), std::string::npos) << before.out;
  EXPECT_EQ(CountLines(before.out), 1) << before.out;

  ToolRun smooth = Tool({"smooth", file.string()});
  EXPECT_EQ(smooth.exitCode, 0) << smooth.out << smooth.err;
  EXPECT_NE(smooth.out.find("1 edge smoothed"), std::string::npos) << smooth.out;
  ToolRun after = Tool({"validate", file.string()});
  EXPECT_EQ(after.exitCode, 0) << after.out;
  // Smoothing a second time must find nothing left to do.
  EXPECT_EQ(Tool({"smooth", file.string()}).out, file.string() + ": every curve is smooth already\n");
}

// The README says the shipped catalogue is what tools/figures/course.py makes of the shipped figures:
// building the course again from a copy of levels/ changes nothing.
TEST_F(LevelToolTest, TheShippedCatalogueIsWhatCourseMakesOfTheFigures) {
  fs::path levels = dir_ / "levels";
  fs::copy(fs::path(ONELINE_SOURCE_DIR) / "levels", levels, fs::copy_options::recursive);
  std::string command = "python3 " +
                        Quote((fs::path(ONELINE_SOURCE_DIR) / "tools" / "figures" / "course.py").string()) +
                        " --tool " + Quote(kTool.string()) + " --levels " + Quote(levels.string()) + " >/dev/null";
  // Must stop the test on failure: the copy starts out equal to the shipped catalogue, so a script
  // that never ran would pass the comparison below. It needs python3 on the path.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(Slurp(levels / "catalogue.json"), Slurp(fs::path(ONELINE_SOURCE_DIR) / "levels" / "catalogue.json"))
      << "run: tools/figures/course.py --tool build/release/oneline-levels";
}

TEST_F(LevelToolTest, OrderSortsFiguresByGradeAndKeepsEachPositionsFlags) {
  Write("figures/envelope.json", kEnvelope);
  Write("figures/square.json", R"({
  "cameraSize": 6,
  "corners": [{"position": [-2, -2]}, {"position": [2, -2]}, {"position": [2, 2]}, {"position": [-2, 2]}],
  "paths": [{"corners": [0, 1], "points": [[-2, -2], [2, -2]]}, {"corners": [1, 2], "points": [[2, -2], [2, 2]]},
            {"corners": [2, 3], "points": [[2, 2], [-2, 2]]}, {"corners": [3, 0], "points": [[-2, 2], [-2, -2]]}]
})");
  std::string levels;
  // Envelopes at even positions and squares at odd ones, eight of each. Position 5 is hard and
  // each lvlTime is 30 plus the position, so a flag that moved with its figure would show.
  for (int i = 0; i < 16; ++i)
    levels += std::string(i ? "," : "") + R"({"level": "figures/)" + (i % 2 ? "square" : "envelope") +
              R"(.json", "isHardLevel": )" + (i == 5 ? "true" : "false") + R"(, "lvlTime": )" + std::to_string(30 + i) +
              "}";
  fs::path catalogue = Write("catalogue.json", R"({"levels": [)" + levels + "]}");
  ToolRun run = Tool({"order", catalogue.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  auto ordered = LoadCatalogue(catalogue);
  ASSERT_TRUE(ordered) << ordered.error();
  ASSERT_EQ(ordered->levels.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(ordered->levels[i].isHardLevel, i == 5) << i;
    EXPECT_FLOAT_EQ(ordered->levels[i].lvlTime, float(30 + i)) << i;
  }
  // The squares first, except that the hard position takes a figure from four places on.
  auto name = [&](std::size_t i) { return ordered->levels[i].levelFile.filename().string(); };
  // By grade, places 0 to 7 are squares and 8 to 15 envelopes. Position 5 takes the figure from
  // place 9, an envelope, and the squares from places 5 to 7 move on to 6 to 8. The last square is
  // therefore at 8 and the envelopes go on from 9.
  for (std::size_t i : {0, 4, 6, 8}) EXPECT_EQ(name(i), "square.json") << i;
  for (std::size_t i : {5, 9, 15}) EXPECT_EQ(name(i), "envelope.json") << i;
  EXPECT_EQ(Tool({"validate", catalogue.string()}).exitCode, 0);
}
