/*
 * Tests drawing levels as pictures in three ways: LevelPicture on its own, ContactSheet with
 * several levels on one image, and the oneline-levels program started through the shell. The
 * drawing tests render a known triangle offscreen and recognise its parts by colour, either at
 * points computed with LevelPicture::Place or by counting matching pixels. The command tests work
 * in a temporary directory and judge the exit code, the error text and the image files left
 * behind; they are skipped when the program has not been built.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "DrawTestSupport.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/Png.hpp"
#include "app/headless/ContactSheet.hpp"
#include "app/headless/LevelPicture.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/Json.hpp"
#include "flow/CatalogueFile.hpp"

using namespace game;

namespace fs = std::filesystem;

namespace {
using drawtest::C8;
using drawtest::Diff;
using drawtest::PixelAt;
using engine::Color;
using engine::Vector2;
using oneline::LevelPicture;

constexpr Color kLine{0.2f, 0.6f, 0.9f, 1};

// A triangle of three corners with its hint route around it.
LevelFile Triangle() {
  // The figure is 6 units wide and 5 high, numbers the tests below rely on. The hint repeats its
  // first point to close the route.
  LevelFile level;
  level.levelLineWidth = 0.4f;
  level.levelLineGradient = engine::Gradient(kLine);
  level.corners = {{{-3, -2}}, {{3, -2}}, {{0, 3}}};
  level.paths = {{{0, 1}, {{-3, -2}, {3, -2}}}, {{1, 2}, {{3, -2}, {0, 3}}}, {{2, 0}, {{0, 3}, {-3, -2}}}};
  LevelHint hint;
  hint.points = {{-3, -2}, {3, -2}, {0, 3}, {-3, -2}};
  level.hint = hint;
  return level;
}

// Draws into a 400 by 400 picture in the constructor and flushes there, so At and Count read
// finished pixels.
struct LevelShot {
  oneline::Offscreen shot{400, 400};
  LevelShot(const LevelFile& level, bool hint) {
    LevelPicture::Options o;
    o.hint = hint;
    LevelPicture::Draw(shot.context(), level, {0, 0, 400, 400}, o);
    shot.context().Flush();
  }
  oneline::Color8 At(Vector2 p) { return PixelAt(shot.target(), int(p.x), int(p.y)); }
  int Count(oneline::Color8 c, int tolerance) {
    int n = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) n += Diff(PixelAt(shot.target(), x, y), c) <= tolerance;
    return n;
  }
};

TEST(LevelPicture, FitsTheFigureWithItsEdgesAndCorners) {
  LevelFile level = Triangle();
  LevelPicture::Options o;
  oneline::IntRect area{0, 0, 400, 400};
  Vector2 a = LevelPicture::Place(level, area, o, {-3, -2}), b = LevelPicture::Place(level, area, o, {3, -2}),
          top = LevelPicture::Place(level, area, o, {0, 3});
  // Centred, upright (world y up is picture y down), proportions kept, inside the margin.
  EXPECT_NEAR((a.x + b.x) / 2, 200, 1);
  EXPECT_NEAR(a.y, b.y, 0.01f);
  EXPECT_LT(top.y, a.y);
  EXPECT_NEAR((b.x - a.x) / (a.y - top.y), 6.0f / 5.0f, 0.01f);
  // 8 percent of 400 leaves 32 pixels free on each side, so x stays between 32 and 368.
  EXPECT_GT(a.x, 400 * 0.08f);
  EXPECT_LT(b.x, 400 * 0.92f);
  engine::Rect bounds = LevelPicture::Bounds(level, false);
  EXPECT_EQ(bounds, (engine::Rect{-3, -2, 6, 5}));

  LevelShot s(level, false);
  // Corners are ink dots, edges are in the level line colour half-way along, the middle is empty.
  for (Vector2 c : {a, b, top}) EXPECT_LE(Diff(s.At(c), C8(palette::ink)), 2);
  EXPECT_LE(Diff(s.At((a + b) / 2), C8(kLine)), 2);
  EXPECT_LE(Diff(s.At((b + top) / 2), C8(kLine)), 2);
  EXPECT_LE(Diff(s.At((a + b + top) / 3), C8(palette::background)), 0);
  EXPECT_EQ(s.Count(C8(palette::hint), 30), 0) << "no hint unless asked";
}

TEST(LevelPicture, HintRouteIsDashedWithAnArrowAtItsStart) {
  LevelFile level = Triangle();
  LevelShot s(level, true);
  EXPECT_GT(s.Count(C8(palette::hint), 30), 500);
  LevelPicture::Options o;
  o.hint = true;
  Vector2 start = LevelPicture::Place(level, {0, 0, 400, 400}, o, {-3, -2});
  Vector2 next = LevelPicture::Place(level, {0, 0, 400, 400}, o, {3, -2});
  EXPECT_LE(Diff(s.At(start), C8(palette::hint)), 2) << "a dot marks the start";
  // The arrow sits just past the start along the first edge, solid accent; the dashes after it
  // alternate with the level line's colour.
  Vector2 dir = (next - start).normalized();
  int accent = 0, line = 0;
  // Takes 70 samples from 60 to 198 pixels along the edge; at least 16 must show each colour, so a
  // solid hint and a missing one both fail.
  for (float d = 60; d < 200; d += 2) {
    oneline::Color8 c = s.At(start + dir * d);
    accent += Diff(c, C8(palette::hint)) <= 30;
    line += Diff(c, C8(kLine)) <= 30;
  }
  EXPECT_GT(accent, 15);
  EXPECT_GT(line, 15);
}

TEST(LevelPicture, EmptyOrPointLikeFiguresDrawWithoutTrouble) {
  LevelFile empty;
  // A hint is asked for but the level has none, and there are no corners to draw: the picture
  // stays plain background, all 160000 pixels.
  LevelShot a(empty, true);
  EXPECT_EQ(a.Count(C8(palette::background), 0), 400 * 400);
  LevelFile dot;
  // A single corner has a width and height of zero, so there is no size to scale by; it must still
  // land in the middle.
  dot.corners = {{{1, 1}}};
  LevelShot b(dot, false);
  EXPECT_LE(Diff(b.At({200, 200}), C8(palette::ink)), 2);
}

TEST(ContactSheet, LaysOutEveryLevelWithItsPositionAndHardMark) {
  // Rows of ten: level 11 starts the second row.
  oneline::ContactSheet::Layout l = oneline::ContactSheet::Plan(25);
  EXPECT_EQ(l.columns, 10);
  EXPECT_EQ(l.rows, 3);
  oneline::IntRect first = l.Cell(0), eleventh = l.Cell(10);
  EXPECT_EQ(eleventh.x, first.x);
  EXPECT_EQ(eleventh.y, first.y + l.cellHeight + l.gap);
  EXPECT_EQ(l.width, l.gap + 10 * (l.cellWidth + l.gap));
  // Columns follow the number of levels up to ten, and even an empty sheet has one.
  EXPECT_EQ(oneline::ContactSheet::Plan(0).columns, 1);
  EXPECT_EQ(oneline::ContactSheet::Plan(4).columns, 4);
  EXPECT_EQ(oneline::ContactSheet::Plan(1000).columns, 10);
  EXPECT_EQ(oneline::ContactSheet::Plan(1000).rows, 100);

  LevelFile level = Triangle();
  // A null level stands for a file that could not be read; it still takes its cell.
  std::vector<oneline::ContactSheet::Item> items = {{&level, 1, false}, {&level, 2, true}, {nullptr, 3, false}};
  oneline::ContactSheet::Layout three = oneline::ContactSheet::Plan(3);
  oneline::Offscreen sheet(three.width, three.height);
  oneline::ContactSheet::Draw(sheet, items, three, "test");
  auto danger = [&](oneline::IntRect cell) {
    int n = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y)
      for (int x = cell.x; x < cell.x + cell.w; ++x)
        n += Diff(PixelAt(sheet.target(), x, y), C8(palette::danger)) <= 12;
    return n;
  };
  // The plain level shows none of this colour, so the counts in the other two cells come from
  // their marks and not from the figure.
  EXPECT_EQ(danger(three.Cell(0)), 0);
  EXPECT_GT(danger(three.Cell(1)), 400) << "the hard level's frame and badge";
  EXPECT_GT(danger(three.Cell(2)), 400) << "the unreadable level's cross";
  // Both readable levels show their figure's line colour.
  for (size_t i : {0u, 1u}) {
    oneline::IntRect c = three.Cell(i);
    int line = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) line += Diff(PixelAt(sheet.target(), x, y), C8(kLine)) <= 2;
    EXPECT_GT(line, 500) << i;
  }
}

// The level tool's render command, run as a designer runs it.
class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(tool_)) GTEST_SKIP() << tool_ << " is not built";
    // The process id keeps test processes running side by side apart; what an earlier one with the
    // same id left is removed first.
    dir_ = fs::temp_directory_path() / ("oneline-render-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when dir_ is still empty and there is nothing to
    // remove.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  int Run(const std::string& args, std::string* err = nullptr) {
    fs::path errFile = dir_ / "stderr.txt";
    // The arguments go to the shell as one string, so a test can pass several at once. Normal
    // output is dropped, and the error output goes to a file that the next Run overwrites.
    std::string command = tool_.string() + " render " + args + " >/dev/null 2>" + errFile.string();
    int status = std::system(command.c_str());
    if (err) {
      std::ifstream in(errFile);
      std::ostringstream s;
      s << in.rdbuf();
      *err = s.str();
    }
    // The call gives a wait status, not the exit code itself. -1 marks a run that did not end
    // normally and cannot equal a real code, which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path tool_ = fs::path(ONELINE_BINARY_DIR) / "oneline-levels";
  fs::path dir_;
  std::string levels_ = std::string(ONELINE_SOURCE_DIR) + "/levels";
};

TEST_F(RenderCommand, DrawsALevelAtTheAskedSize) {
  fs::path png = dir_ / "envelope.png";
  ASSERT_EQ(Run(levels_ + "/figures/envelope.json --out " + png.string() + " --size 320x240 --hint"), 0);
  auto image = oneline::LoadPng(png);
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 240);
}

TEST_F(RenderCommand, DrawsACatalogueAndItsSheet) {
  fs::path out = dir_ / "pictures", sheet = dir_ / "sheet.png";
  ASSERT_EQ(Run(levels_ + "/catalogue.json --out " + out.string() + " --sheet " + sheet.string() + " --size 64x64"), 0);
  auto catalogue = LoadCatalogue(levels_ + "/catalogue.json");
  ASSERT_TRUE(catalogue.ok());
  size_t pictures = 0;
  for (const auto& e : fs::directory_iterator(out)) pictures += e.path().extension() == ".png";
  EXPECT_EQ(pictures, catalogue->levels.size());
  // Pictures are named by position, counted from 1 and padded to three digits.
  EXPECT_TRUE(fs::exists(out / "001.png"));
  auto image = oneline::LoadPng(sheet);
  ASSERT_TRUE(image.ok()) << image.error();
  oneline::ContactSheet::Layout l = oneline::ContactSheet::Plan(catalogue->levels.size());
  EXPECT_EQ(image->width, l.width);
  EXPECT_EQ(image->height, l.height);
}

TEST_F(RenderCommand, BadArgumentsAreUsageErrors) {
  struct Case {
    std::string args;
    // 2 for arguments that are refused, 1 for a file that cannot be read.
    int code;
    std::string says;
  };
  const std::string level = levels_ + "/figures/envelope.json", cat = levels_ + "/catalogue.json";
  // A single level wants a PNG file for --out and a catalogue a directory, which is why the two
  // messages differ. The sheet option is refused with a single level.
  const Case cases[] = {
      {level, 2, "--out PNG"},
      {level + " --out x.png --size 10x10", 2, "'10x10'"},
      {level + " --out x.png --size wide", 2, "'wide'"},
      {level + " --out x.png --sheet s.png", 2, "--sheet"},
      {cat, 2, "--out DIR"},
      {level + " " + cat + " --out x.png", 2, "exactly one"},
      {level + " --out x.png --colour red", 2, "--colour"},
      {dir_.string() + "/missing.json --out x.png", 1, "missing.json"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.args, &err), c.code) << c.args;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
  }
}

TEST_F(RenderCommand, UnreadableLevelIsReportedAndTheRestDrawn) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it.
  std::ofstream(dir_ / "good.json") << R"({"corners": [{"position": [0, 0]}, {"position": [2, 0]}],
                                          "paths": [{"corners": [0, 1], "points": [[0, 0], [2, 0]]}]})";
  std::ofstream(dir_ / "bad.json") << "{ not json";
  std::ofstream(dir_ / "cat.json")
      << R"({"levels": [{"level": "good.json"}, {"level": "bad.json", "isHardLevel": true}]})";
  std::string err;
  // One bad level makes the exit code 1 but does not stop the rest: the good level and the sheet
  // are still written, and no picture appears for number 002.
  EXPECT_EQ(Run((dir_ / "cat.json").string() + " --out " + (dir_ / "out").string() + " --sheet " +
                    (dir_ / "sheet.png").string(),
                &err),
            1);
  EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "001.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "002.png"));
  EXPECT_TRUE(fs::exists(dir_ / "sheet.png"));
}

}  // namespace
