/*
 * Completes a level by stroking its hint route, then checks the texts, screen rectangles and dims
 * of the panels that open. The scene tests set preferences first, press the replay button to load
 * the play scene again with them, and only then draw the stroke. The distance text is also checked
 * on its own, against a small hand-built list of levels. The lookup helpers give a marker text or
 * an empty rectangle when something is not found, so a missing object fails a comparison instead
 * of crashing.
 */
#include "engine/UI.hpp"
#include "flow/CompletePanelInfo.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The complete panel tells the level just completed and how far the next hard level is, with
// even margins; the review prompt is a dialog of its own over it.
namespace {

// Returns a single step without the enclosing array, so the caller adds the brackets and can
// append a wait after it.
std::string HintStroke(const LevelFile& level) {
  engine::Json pts = engine::Json::array();
  for (auto p : level.hint->Route(level.useSpline)) pts.push_back({p.x, p.y});
  return engine::Json{{"stroke", pts}, {"spacing", 0.1}}.dump();
}

std::string TextOf(GameHarness& h, const char* name) {
  engine::GameObject* go = h.app.Find(name);
  auto* t = go ? go->GetComponentInChildren<engine::Text>() : nullptr;
  return t ? t->text : "(none)";
}

engine::Rect RectOf(GameHarness& h, const char* name) {
  engine::GameObject* go = h.app.Find(name);
  auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
  return rt ? rt->ScreenRect() : engine::Rect{};
}

TEST(CompletePanel, HardLevelDistanceCountsToTheNextHardEntry) {
  OneLineManager m;
  for (bool hard : {false, false, true, false, false, false, true, false}) {
    LevelInfo info;
    info.isHardLevel = hard;
    m.levelInfos.push_back(info);
  }
  // The count runs from the given position to the first hard entry after it. From 0 to the hard
  // entry at 2 is 2, and from 2 it is 4 on to 6, since the entry at the position itself does not
  // count. A distance of 1 has its own wording.
  const std::pair<int, const char*> cases[] = {{0, "2 levels to the next hard level"},
                                               {1, "Hard level next!"},
                                               {2, "4 levels to the next hard level"},
                                               {5, "Hard level next!"},
                                               {6, ""} /* no hard level after the last one */,
                                               {8, ""} /* past the catalogue */,
                                               {-1, ""}};
  for (auto [position, want] : cases)
    EXPECT_EQ(CompletePanelInfo::HardLevelDistance(m, position), want) << "position " << position;
}

TEST(CompletePanel, ShowsTheLevelAndTheWayToTheNextHardLevelWithEvenMargins) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  // RateGame is set here and left out in the review prompt test, where the prompt opens over the
  // panel.
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1, "OneLineLevel": 1, "OneLineLevelNumber": 2, "RateGame": 1}},
                      {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.4}])"),
            "");
  ASSERT_EQ(h.Run("[" + HintStroke(*h.game->levels()[1].figure) + R"(, {"wait": 2.5}])"), "");
  ASSERT_TRUE(h.Active("CompletePanel"));
  // The search starts at index 2 because index 1 is the level just completed.
  int hard = -1;
  for (size_t i = 2; i < h.game->levels().size() && hard < 0; ++i)
    if (h.game->levels()[i].entry.isHardLevel) hard = int(i);
  // Index 2 itself would be a distance of 1 and read differently, and a search that finds nothing
  // leaves -1; both stop the test here.
  ASSERT_GT(hard, 2);
  EXPECT_EQ(TextOf(h, "CompleteLevelNumber"), "Level 2");
  EXPECT_EQ(TextOf(h, "CompleteNextHard"), std::to_string(hard - 1) + " levels to the next hard level");
  engine::Rect card = RectOf(h, "CompletePanelCard"), title = RectOf(h, "CompleteTitle"),
               last = RectOf(h, "CompleteReplayButton");
  // Screen y grows upwards, so y plus height is an upper edge.
  float top = card.y + card.height - (title.y + title.height), bottom = last.y - card.y;
  EXPECT_NEAR(top, bottom, 6) << "top " << top << " bottom " << bottom;
}

TEST(CompletePanel, TheReviewPromptIsASmallerDialogOverADeeperDim) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1, "OneLineLevel": 1, "OneLineLevelNumber": 2}},
                      {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.4}])"),
            "");
  ASSERT_EQ(h.Run("[" + HintStroke(*h.game->levels()[1].figure) + R"(, {"wait": 2.5}])"), "");
  ASSERT_TRUE(h.Active("ReviewPrompt"));
  ASSERT_TRUE(h.Active("CompletePanel"));
  engine::Rect dialog = RectOf(h, "ReviewPromptCard"), under = RectOf(h, "CompletePanelCard");
  // Clearly inside the panel under it, so no edge of the dialog lines up with one of the panel.
  EXPECT_GT(dialog.x - under.x, 20);
  EXPECT_GT(under.y + under.height - (dialog.y + dialog.height), 20);
  auto* dim = h.app.Find("ReviewPrompt")->GetComponent<engine::Image>();
  auto* panelDim = h.app.Find("CompletePanel")->GetComponent<engine::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_GT(dim->color.a, panelDim->color.a);
}

}  // namespace
