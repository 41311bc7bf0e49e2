/*
 * Follows the consent answer from the form to the preference file, the analytics log and the
 * board, then checks two neighbours that depend on the same start: resetting progress and loading
 * remote values. Each test builds its own harness with an answer, no answer or a local server's
 * address, runs a script and reads the outcome from the active objects, the stored text and the
 * logged events. The stored answer is what decides whether the form appears at the next load of
 * the play scene, so several tests reload or restart the scene and look again. The remote values
 * are static and outlive a harness, which is why those tests end by resetting them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameHarness.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"
#include "flow/OneLineManager.hpp"
#include "services/FirebaseManager.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

constexpr const char* kPurposes = "IABTCF_PurposeConsents";

// Returns just the parameters of each consent event, in the order logged; a run that has logged
// nothing gives an empty list.
std::vector<engine::Json> ConsentEvents(const GameHarness& h) {
  std::vector<engine::Json> out;
  std::ifstream in(h.dataDir() / "events.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    auto e = engine::Json::parse(line);
    if (e["sdk"] == "analytics" && e["event"] == "consent") out.push_back(e["params"]);
  }
  return out;
}

// Turns each event into "type=status", so that a whole list can be compared at once and reads
// plainly when it differs.
std::vector<std::string> StatusesOf(const std::vector<engine::Json>& events) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e["type"].get<std::string>() + "=" + e["status"].get<std::string>());
  return out;
}

// The order is part of the expectation, since the lists are compared element by element.
std::vector<std::string> AllFour(const std::string& status) {
  return {"analyticsStorage=" + status, "adStorage=" + status, "adUserData=" + status, "adPersonalisation=" + status};
}

// The first level's opening stroke: from its start corner halfway along the first edge.
std::string OpeningStroke(const GameHarness& h) {
  const LevelFile& first = *h.game->levels()[0].figure;
  // A level's hint may leave its points empty, in which case the spline gives the route. Two
  // entries at least are needed, for the first edge.
  const auto& route = first.hint->points.empty() ? first.hint->spline : first.hint->points;
  auto p0 = route[0], p1 = route[1];
  // From (0, 0) to (2, 4) the stroke would end at (1, 2). Without the lift the finger stays down,
  // so the state can be read in the middle of the stroke.
  return engine::Json::array({{{"stroke", {{p0.x, p0.y}, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}}}, {"lift", false}}})
      .dump();
}

std::string StoredOnDisk(const GameHarness& h, const char* key) {
  auto opened = engine::SqliteTextStore::Open(h.dataDir() / engine::DefaultValues::kFileName);
  return opened ? opened.value()->GetString(key, "<none>") : "<" + opened.error() + ">";
}

}  // namespace

TEST(ConsentFlow, AFirstStartInTheEeaAsksOverTheFirstLevelAndTheBoardWaits) {
  // With -1 no scene is started yet: the test first marks the how-to-play panel as shown and then
  // starts scene 1 itself, leaving the form alone over the level.
  GameHarness h(-1, {}, GameHarness::Consent(std::nullopt));
  ASSERT_TRUE(h.game);
  engine::Prefs::SetInt("FirstTimeTutorial", 1);
  h.game->Start(1);
  ASSERT_EQ(h.Run(R"([{"wait": 0.3}])"), "");
  ASSERT_TRUE(h.Active("ConsentDialog"));
  EXPECT_FALSE(OneLineManager::inst->IsPlayable());
  ASSERT_EQ(h.Run(OpeningStroke(h)), "");
  auto s = h.State();
  EXPECT_EQ(s["figure"]["ind"], -1) << "the stroke never started";
  EXPECT_TRUE(s["active"].dump().find("ConsentDialog") != std::string::npos);

  // First ends the touch the stroke left down. Purposes 1 and 2 are pressed once and purpose 4
  // twice, which leaves it off, so saving stores "1100000000".
  ASSERT_EQ(h.Run(R"([{"touch": "ended", "at": [0, 0]}, {"press": "ConsentPurpose1"}, {"press": "ConsentPurpose2"},
                      {"press": "ConsentPurpose4"}, {"press": "ConsentPurpose4"}, {"press": "ConsentSaveButton"},
                      {"wait": 0.2}])"),
            "");
  EXPECT_FALSE(h.Active("ConsentDialog"));
  EXPECT_EQ(engine::DefaultValues::GetString(kPurposes), "1100000000");
  EXPECT_EQ(engine::DefaultValues::GetString("IABTCF_gdprApplies"), "1");
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "1100000000") << "the choice survives a restart";
  // Two granted purposes are not enough: all four types are still reported as denied.
  EXPECT_EQ(StatusesOf(ConsentEvents(h)), AllFour("denied"));
  EXPECT_TRUE(OneLineManager::inst->IsPlayable());

  // The next load of the play scene finds the choice and does not ask again.
  ASSERT_EQ(h.Run(R"([{"press": "ReplayButton"}, {"wait": 0.3}])"), "");
  EXPECT_FALSE(h.Active("ConsentDialog"));
  // Still the four events of the one answer; loading the scene again must not report it a second
  // time.
  EXPECT_EQ(ConsentEvents(h).size(), 4u);
}

// What pressing one button must leave behind: the stored purpose text, and the one status shared
// by all four consent types.
struct AnswerCase {
  const char* name;
  const char* button;
  const char* stored;
  const char* status;
};

class ConsentAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsentAnswers, AreStoredAsThePurposeConsentText) {
  GameHarness h(1, {}, GameHarness::Consent(std::nullopt));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(std::string(R"([{"wait": 0.3}, {"press": ")") + GetParam().button + R"("}, {"wait": 0.2}])"), "");
  EXPECT_EQ(StoredOnDisk(h, kPurposes), GetParam().stored);
  EXPECT_EQ(StatusesOf(ConsentEvents(h)), AllFour(GetParam().status));
  EXPECT_FALSE(h.Active("ConsentDialog"));
  EXPECT_TRUE(h.Active("HowToPlayPanel")) << "the panel under the form stays for the player";
}

// Saving with nothing chosen must equal rejecting, which holds because the switches of a first
// form start off.
INSTANTIATE_TEST_SUITE_P(Table, ConsentAnswers,
                         ::testing::Values(AnswerCase{"AcceptAll", "ConsentAcceptAllButton", "1111111111", "granted"},
                                           AnswerCase{"RejectAll", "ConsentRejectAllButton", "0000000000", "denied"},
                                           AnswerCase{"SaveWithNothingChosen", "ConsentSaveButton", "0000000000",
                                                      "denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsentFlow, ControlsUnderTheDialogCannotBePressed) {
  GameHarness h(1, {}, GameHarness::Consent(std::nullopt));
  ASSERT_TRUE(h.game);
  // Run still returns an empty string when the form swallows a press, so only the panels checked
  // below show whether one got through.
  ASSERT_EQ(h.Run(R"([{"wait": 0.3}, {"press": "HowToPlayCloseButton"}, {"press": "SettingsButton"}])"), "");
  EXPECT_TRUE(h.Active("HowToPlayPanel"));
  EXPECT_FALSE(h.Active("SettingsPanel"));
  EXPECT_TRUE(h.Active("ConsentDialog"));
}

TEST(ConsentFlow, TheRunnersAnswerIsStoredLikeAChoiceAndNothingAsks) {
  GameHarness h(1, {}, GameHarness::Consent(false));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 1}])"), "");
  EXPECT_FALSE(h.Active("ConsentDialog"));
  // An answer handed in by the harness takes the same path to disk as a pressed button,
  // "0000000000" for a refusal.
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "0000000000");
  EXPECT_EQ(StoredOnDisk(h, "IABTCF_gdprApplies"), "1");
}

TEST(ConsentFlow, OutsideTheEeaTheGameStartsWithoutAsking) {
  testsupport::TempDir dir("settings");
  auto settings = dir.path / "settings.json";
  std::ofstream(settings) << R"({"consent": {"geography": "other"}})";
  // The arguments are the answer, the remote server's address and the settings file; the first two
  // are left out here.
  GameHarness h(1, {}, GameHarness::Consent(std::nullopt, std::nullopt, settings));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 1}])"), "");
  EXPECT_FALSE(h.Active("ConsentDialog"));
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "<none>");
  EXPECT_TRUE(ConsentEvents(h).empty());
}

TEST(ResetProgress, AsksFirstThenErasesThePreferencesKeepsTheConsentAndStartsOver) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  // Stores two values that differ from a new game, so that there is something for the reset to
  // erase and for the cancel to keep.
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"prefs": {"OneLineLevel": 2, "Music": 0}},
                      {"press": "SettingsButton"}, {"press": "ResetProgressButton"}])"),
            "");
  EXPECT_TRUE(h.Active("ResetConfirmPanel"));
  EXPECT_FALSE(OneLineManager::inst->IsPlayable());
  ASSERT_EQ(h.Run(R"([{"press": "ResetCancelButton"}])"), "");
  EXPECT_FALSE(h.Active("ResetConfirmPanel"));
  EXPECT_EQ(h.Pref("OneLineLevel"), 2);
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "1111111111");

  // A Ref tests false once its object is destroyed. Keeping the old one across the reset tells a
  // real reload from a manager merely set back in place.
  engine::Ref<OneLineManager> before = OneLineManager::inst;
  ASSERT_EQ(h.Run(R"([{"press": "ResetProgressButton"}, {"press": "ResetConfirmButton"}, {"wait": 0.3}])"), "");
  EXPECT_FALSE(before) << "the play scene was reloaded";
  ASSERT_TRUE(OneLineManager::inst);
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "1111111111") << "the consent answer is no preference";
  EXPECT_EQ(StoredOnDisk(h, "IABTCF_gdprApplies"), "1");
  // Every key reads its default again: the first level, with the how-to-play panel (which marks
  // itself shown); the consent form does not ask again.
  auto prefs = engine::Prefs::Store().Entries();
  // The whole store is compared, so the level and music entries must be gone, not just set back to
  // their defaults.
  EXPECT_EQ(prefs, (std::vector<engine::PreferenceEntry>{{"FirstTimeTutorial", 1}}));
  EXPECT_EQ(h.State()["levelText"], "Level 1");
  EXPECT_TRUE(h.Active("HowToPlayPanel"));
  EXPECT_FALSE(h.Active("ConsentDialog"));
}

TEST(RemoteFlow, ALocalServersOrderReachesTheFirstLevelOfASixSecondRun) {
  testsupport::LocalHttpServer server;
  // Started without a scene, only to read the number of levels and the name of the last one before
  // the order is served.
  GameHarness probe(-1);
  ASSERT_TRUE(probe.game);
  size_t n = probe.game->levels().size();
  std::string last = "Level " + probe.game->levels().back().figure->name;
  engine::Json order = engine::Json::array();
  // Counts down with an unsigned index by testing before the decrement: three levels give 2, 1, 0.
  for (size_t i = n; i-- > 0;) order.push_back(i);
  server.Serve({200, engine::Json{{"admobcounter", 3}, {"adtimer", 45}, {"levels", {{"Levels", order}}}}.dump()});

  GameHarness h(0, {}, GameHarness::Consent(true, server.Url()));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 6.2}])"), "");
  ASSERT_EQ(h.app.activeSceneIndex(), 1);
  ASSERT_TRUE(OneLineManager::inst && OneLineManager::inst->level);
  // The index is the place in the served order and stays 0, while the level found there is the
  // built-in list's last.
  EXPECT_EQ(OneLineManager::inst->levelIndex, 0);
  EXPECT_EQ(OneLineManager::inst->level->gameObject()->name, last) << "the reversed first level";
  EXPECT_EQ(FirebaseManager::AdmobCounter, 3);
  EXPECT_EQ(FirebaseManager::InGameAdTimer, 45);
  EXPECT_TRUE(engine::Debug::Contains("Level Progress : 0"));
  EXPECT_EQ(server.requests(), 1);
  // These values are static, so without the reset the next test in this process would start with
  // them.
  FirebaseManager::ResetDefaults();
}

// The progress bar is authored off and loading switches it on only for "lvlprogression" 1.
TEST(RemoteFlow, TheProgressBarShowsOnlyWhenTheRemoteFlagIsOne) {
  // Each pass has its own server and harness, so the second flag is fetched by a new run and not
  // left over from the first.
  for (int flag : {0, 1}) {
    testsupport::LocalHttpServer server;
    server.Serve({200, engine::Json{{"lvlprogression", flag}}.dump()});
    GameHarness h(0, {}, GameHarness::Consent(true, server.Url()));
    ASSERT_TRUE(h.game);
    ASSERT_EQ(h.Run(R"([{"wait": 6.2}])"), "");
    ASSERT_EQ(h.app.activeSceneIndex(), 1);
    ASSERT_EQ(FirebaseManager::Lvlprogress, flag) << "the value landed before the play scene";
    EXPECT_EQ(h.Active("ProgressBar"), flag == 1) << "lvlprogression " << flag;
    FirebaseManager::ResetDefaults();
  }
}
