/*
 * Checks that a frame drawn in part ends up identical to the same frame drawn whole. The first
 * half feeds FrameChanges marks for successive frames and checks the row bands that End returns.
 * The second half renders a small app into two offscreen pictures, one that keeps its rows between
 * frames and one told to forget them, then compares pixels and counts the rows drawn. A baseline
 * frame comes first, because without a kept picture the whole height is drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/draw/FrameChanges.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Transform.hpp"
#include "engine/UI.hpp"

// A changed frame draws again only the rows that can differ from the kept picture; the rest must
// be exactly what drawing the frame whole would give.
namespace {
using oneline::FrameChanges;
using oneline::RowSpan;
using Mark = FrameChanges::Mark;

constexpr int kW = 100, kH = 1000;

// --- Which rows a frame draws ---------------------------------------------------------------------

struct RowsCase {
  const char* name;
  // Marks in drawing order for two successive frames. A mark holds a signature, its top row, its
  // bottom row (not included) and, as the last value, false for a picture that cannot be drawn in
  // part.
  std::vector<Mark> before, now;
  std::vector<RowSpan> rows;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class ChangedRows : public testing::TestWithParam<RowsCase> {};

// It spans all the rows but may be drawn in part, so a change elsewhere does not pull in its full
// height, as it would if the last value were false.
const Mark kBase{1, 0, kH, true};  // the clear under everything

TEST_P(ChangedRows, AreTheRowsOfWhatDiffers) {
  FrameChanges changes;
  changes.Begin(kW, kH);
  for (const Mark& m : GetParam().before) changes.Add(m);
  ASSERT_EQ(changes.End(true), (std::vector<RowSpan>{{0, kH}})) << "the first frame is drawn whole";
  changes.Begin(kW, kH);
  for (const Mark& m : GetParam().now) changes.Add(m);
  EXPECT_EQ(changes.End(true), GetParam().rows);
}

// Marks at 100 to 120 and 125 to 140 lie 5 rows apart and join into one band, while 520 and 600
// stay apart. With pictures that cannot be split, a change at 100 to 110 touches 105 to 300, which
// reaches 290 to 500, giving 100 to 500. Rows outside the output are cut off, so -50 to 20 becomes
// 0 to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRows,
    testing::Values(
        RowsCase{"NothingChanged", {kBase, {2, 10, 20}, {3, 30, 40}}, {kBase, {2, 10, 20}, {3, 30, 40}}, {}},
        RowsCase{"OneMovedTakesItsOldAndNewRows",
                 {kBase, {2, 100, 120}, {3, 500, 520}},
                 {kBase, {2, 100, 120}, {4, 600, 620}},
                 {{500, 520}, {600, 620}}},
        RowsCase{"RowsCloseTogetherAreOneBand", {kBase, {2, 100, 120}}, {kBase, {4, 125, 140}}, {{100, 140}}},
        RowsCase{"AddedAndRemoved",
                 {kBase, {2, 100, 120}, {3, 300, 320}},
                 {kBase, {3, 300, 320}, {5, 700, 710}},
                 {{100, 120}, {700, 710}}},
        // B is drawn after A now: one of the two is taken as moved and its rows are drawn.
        RowsCase{
            "OrderSwapped", {kBase, {2, 100, 200}, {3, 150, 250}}, {kBase, {3, 150, 250}, {2, 100, 200}}, {{100, 200}}},
        RowsCase{"EqualPrimitivesAreMatchedInOrder",
                 {kBase, {7, 100, 110}, {8, 400, 410}, {7, 100, 110}},
                 {kBase, {8, 400, 410}, {7, 100, 110}},
                 {{100, 110}}},
        RowsCase{"RowsStayOnTheOutput", {kBase, {2, -50, 20}}, {kBase, {3, 990, 1200}}, {{0, 20}, {990, kH}}},
        // A picture drawn whole or not at all takes all its rows, and reaches the next one.
        RowsCase{"WholePicturesGrowTheRows",
                 {kBase, {2, 100, 110}, {20, 105, 300, false}, {21, 290, 500, false}},
                 {kBase, {3, 100, 110}, {20, 105, 300, false}, {21, 290, 500, false}},
                 {{100, 500}}},
        RowsCase{"WholePictureAwayFromTheChangeStaysKept",
                 {kBase, {2, 100, 110}, {20, 600, 700, false}},
                 {kBase, {3, 100, 110}, {20, 600, 700, false}},
                 {{100, 110}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedRows, WholeFrameWithoutAKeptPicture) {
  FrameChanges changes;
  auto frame = [&](int w, int h, bool opaqueBase) {
    changes.Begin(w, h);
    changes.Add(kBase);
    return changes.End(opaqueBase);
  };
  const std::vector<RowSpan> whole{{0, kH}};
  EXPECT_EQ(frame(kW, kH, true), whole);
  EXPECT_TRUE(frame(kW, kH, true).empty());
  EXPECT_EQ(frame(kW + 1, kH, true), whole) << "a new width";
  EXPECT_TRUE(frame(kW + 1, kH, true).empty());
  changes.Invalidate();
  EXPECT_EQ(frame(kW + 1, kH, true), whole) << "after Invalidate";
  EXPECT_EQ(frame(kW + 1, kH, false), whole) << "a frame that blends over what the rows held";
  // Still whole though nothing changed since the last call: without an opaque base the kept rows
  // are no help, however often the frame repeats.
  EXPECT_EQ(frame(kW + 1, kH, false), whole);
  // A picture that cannot be named is new every frame.
  uint64_t a = changes.UniqueSignature(), b = changes.UniqueSignature();
  EXPECT_NE(a, b);
}

// --- The kept picture equals the whole one --------------------------------------------------------

bool SamePixels(const oneline::PixelTarget& a, const oneline::PixelTarget& b) {
  // Compares 4 bytes per pixel, row by row, so whatever lies between rows in memory does not
  // count.
  size_t row = size_t(a.width) * 4;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), row) != 0) return false;
  return true;
}

class KeptRows : public testing::Test {
 protected:
  static constexpr int kSW = 300, kSH = 600;
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    app.SetScreenSize({float(kSW), float(kSH)});
    auto* camera = app.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 3;  // 100 pixels per unit
    camera->backgroundColor = {0.95f, 0.93f, 0.9f, 1};
    line = app.CreateGameObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-1, -2, 0}, {0, 0, 0}, {1, 2, 0}});
    line->startWidth = line->endWidth = 0.3f;
    // The alpha falls to 0.6 along the line, and the dot and panel are translucent too, so rows
    // drawn again over their old content would come out in different colours and fail the
    // comparison.
    line->colorGradient = engine::Gradient({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0.6f, 1}});
    sprite = app.CreateGameObject("Dot")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite.name = "circle";
    sprite->size = {0.6f, 0.6f};
    sprite->color = {0.2f, 0.2f, 0.3f, 0.8f};
    auto* canvas = app.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {float(kSW), float(kSH)};
    auto* panel = app.CreateGameObject("Panel", canvas);
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {200, 80};
    panel->transform()->localPosition = {0, -200, 0};
    image = panel->AddComponent<engine::Image>();
    image->color = {1, 1, 1, 0.9f};
    image->cornerRadius = 20;
    auto* label = app.CreateGameObject("Label", canvas);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {240, 60};
    label->transform()->localPosition = {0, 150, 0};
    text = label->AddComponent<engine::Text>();
    text->text = "Level 7";
    text->fontSize = 40;
    text->color = {0.1f, 0.1f, 0.2f, 1};
  }

  // Draws the frame into the kept picture and a picture drawn whole from nothing kept; both must be
  // the same.
  int Frame(const std::string& step) {
    kept.Render(app);
    // Must come before the render: otherwise the reference would also reuse its rows and could
    // repeat the very mistake being looked for.
    whole.scene().ForgetKept();
    whole.Render(app);
    EXPECT_TRUE(SamePixels(kept.target(), whole.target())) << "after " << step;
    // Bands of 100 to 140 and 300 to 310 would give 50; 0 means nothing was drawn and kSH the
    // whole frame.
    int rows = 0;
    for (const RowSpan& r : kept.context().lastRows()) rows += r.bottom - r.top;
    return rows;
  }

  engine::App app;
  oneline::Offscreen kept{kSW, kSH}, whole{kSW, kSH};
  engine::LineRenderer* line;
  engine::SpriteRenderer* sprite;
  engine::Image* image;
  engine::Text* text;
};

TEST_F(KeptRows, EachChangeDrawsItsRowsAndTheRestStays) {
  ASSERT_TRUE(kept.ok() && whole.ok());
  EXPECT_EQ(Frame("the first frame"), kSH);
  EXPECT_EQ(Frame("nothing"), 0);
  struct Step {
    const char* name;
    std::function<void()> apply;
    bool part;  // fewer rows than the whole output
  };
  // The steps build on each other: each one changes the scene the previous one left, so moving or
  // removing a step alters what later ones cover.
  const Step steps[] = {
      {"the dot moving",
       [&] {
         // At 100 pixels per unit the 60 pixel dot leaves rows 270 to 330 for 240 to 300, so
         // roughly 90 rows need drawing.
         sprite->transform()->localPosition = {0.5f, 0.3f, 0};
       },
       true},
      {"the dot moving again",
       [&] {
         sprite->transform()->localPosition = {-0.5f, -1, 0};
       },
       true},
      {"the line recoloured",
       [&] {
         line->colorGradient = engine::Gradient(engine::Color{0, 0.6f, 0, 1});
       },
       true},
      {"a line point moved",
       [&] {
         line->SetPosition(2, {1.2f, 2.5f, 0});
       },
       true},
      {"the panel fading", [&] { image->color.a = 0.5f; }, true},
      {"the label's text", [&] { text->text = "Level 8"; }, true},
      {"the label turned",
       [&] {
         text->transform()->localEulerAngles = {0, 0, 12};
       },
       true},
      {"the turned label moving",
       [&] {
         text->transform()->localPosition = {10, 140, 0};
       },
       true},
      {"the dot over the lower half of the label",
       [&] {
         // The dot's centre is 110 pixels above the middle, so it covers 80 to 140; the label,
         // centred at 140 and 60 high, covers 110 to 170 before its turn. The rows they share must
         // show both in the right order.
         sprite->transform()->localPosition = {0, 1.1f, 0};
       },
       true},
      {"the label upright",
       [&] {
         text->transform()->localEulerAngles = {0, 0, 0};
       },
       true},
      {"the dot behind the line",
       [&] {
         // The line passes through the origin, so the dot has to sit there for the new order to
         // show in the pixels.
         sprite->transform()->localPosition = {0, 0, 0};
         sprite->sortingOrder = -1;
       },
       true},
      {"the panel hidden", [&] { image->gameObject()->SetActive(false); }, true},
      {"the camera moving",
       [&] {
         app.mainCamera()->transform()->localPosition = {0.2f, 0.4f, 0};
       },
       false},
  };
  for (const Step& s : steps) {
    s.apply();
    int rows = Frame(s.name);
    EXPECT_GT(rows, 0) << s.name << " drew nothing";
    // With part false there is no upper limit, but the frame is not required to be whole either.
    if (s.part) {
      EXPECT_LT(rows, kSH) << s.name << " drew the whole frame";
    }
    EXPECT_EQ(Frame(std::string("nothing after ") + s.name), 0);
  }
}

TEST_F(KeptRows, DrawingOutsideAFrameOrANewTargetDrawsTheNextFrameWhole) {
  ASSERT_TRUE(kept.ok() && whole.ok());
  Frame("the first frame");
  kept.context().Clear({0, 0, 0, 1});  // something else draws into the picture
  kept.context().Flush();
  // The scene itself has not changed, so a frame that relied on its kept rows would draw nothing
  // and leave the black.
  EXPECT_EQ(Frame("a frame after a foreign drawing"), kSH);
  kept.scene().Invalidate();
  EXPECT_EQ(Frame("a frame after Invalidate"), kSH);
  // The same app on a letterboxed output: everything moves, so everything is drawn.
  kept.scene().SetViewport(oneline::IntRect{20, 0, kSW - 40, kSH});
  // Both pictures need the same viewport, 260 pixels wide here, or the comparison would fail for
  // the layout alone.
  whole.scene().SetViewport(oneline::IntRect{20, 0, kSW - 40, kSH});
  EXPECT_EQ(Frame("letterboxed"), kSH);
  sprite->transform()->localPosition = {0.4f, -0.4f, 0};
  EXPECT_LT(Frame("the dot moving, letterboxed"), kSH);
}

}  // namespace
