#include <string>

#include <algorithm>

#include "engine/UI.hpp"
#include "flow/BoardLayout.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

// A failed attempt says why beside the broken line, for as long as the failure shows. The figure:
// a diamond over a tail; corners B (0, -5), M (0, 1), T (0, 4.6), L (-2.8, 1), R (2.8, 1).
namespace {

struct ReasonCase {
  const char* name;
  const char* stroke;  // the attempt, as a script step
  const char* words;
  float shownFor;  // seconds the words stay
};

const ReasonCase kCases[] = {
    {"ALiftMidwaySaysLifted", R"({"stroke": [[0, 4.6], [-2.8, 1], [-1.4, 1]], "spacing": 0.1})", "Lifted", 0.4f},
    {"RunningOverATracedEdgeSaysAlreadyDrawn",
     R"({"stroke": [[0, 4.6], [-2.8, 1], [0, 1], [0, 4.6], [-1.4, 2.8]], "spacing": 0.1, "lift": false})",
     "Already drawn", 0.7f},
    {"ACornerWithNoWayOnSaysDeadEnd",
     R"({"stroke": [[-2.8, 1], [0, 4.6], [0, 1], [-2.8, 1]], "spacing": 0.1, "lift": false})", "Dead end", 0.7f},
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class FailureReasonShown : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReasonShown, BesideTheBrokenLineForTheLengthOfTheFailure) {
  const ReasonCase& c = GetParam();
  GameHarness h(1, std::filesystem::path(ONELINE_SOURCE_DIR) / "tests/fixtures/failure/catalogue.json");
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.5}])"),
            "");
  EXPECT_FALSE(h.Active("FailureReason"));
  ASSERT_EQ(h.Run(std::string("[") + c.stroke + "]"), "");
  ASSERT_TRUE(h.Active("FailureReason"));
  engine::GameObject* label = h.app.Find("FailureReason");
  EXPECT_EQ(label->GetComponentInChildren<engine::Text>()->text, c.words);
  // Near the corner or fingertip where the stroke broke, and on the screen.
  engine::Rect r = label->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GE(r.x, 0);
  EXPECT_LE(r.x + r.width, h.app.screenSize().x);
  // The broken line stays in sight: the words cover no corner and no line.
  const game::OneLineLevel& figure = *game::OneLineManager::inst->level;
  auto keepClear = game::BoardLayout::CornerCircles(figure, *h.app.mainCamera());
  for (auto c : game::BoardLayout::LineCircles(figure, *h.app.mainCamera())) keepClear.push_back(c);
  for (const engine::Vector3& c : keepClear) {
    float dx = std::max({r.x - c.x, 0.0f, c.x - (r.x + r.width)}),
          dy = std::max({r.y - c.y, 0.0f, c.y - (r.y + r.height)});
    EXPECT_GT(dx * dx + dy * dy, c.z * c.z) << "covers the figure at " << c.x << ", " << c.y;
  }
  ASSERT_EQ(h.Run(R"([{"wait": )" + std::to_string(c.shownFor - 0.2f) + "}]"), "");
  EXPECT_TRUE(h.Active("FailureReason")) << "still shown just before the failure ends";
  ASSERT_EQ(h.Run(R"([{"wait": 0.3}])"), "");
  EXPECT_FALSE(h.Active("FailureReason")) << "gone once the figure has restarted";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureReasonShown, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReasonCase>& i) { return std::string(i.param.name); });

}  // namespace
