#include <fstream>

#include "flow/OneLineManager.hpp"
#include "sdk/review/ReviewManager.hpp"
#include "tests/scenes/GameHarness.hpp"
#include "tests/support/TempDir.hpp"

using namespace game;

namespace {

struct SwitchCase {
  const char* name;
  const char* settings;
  // The full list of expected durations in milliseconds; empty means the phone must not vibrate at
  // all.
  std::vector<int64_t> vibrations;
  int reviewDialogs;
};

class SettingsSwitches : public ::testing::TestWithParam<SwitchCase> {};

// The first completion at stored position 1 vibrates and asks for the review prompt.
TEST_P(SettingsSwitches, ReachTheReviewAndVibrationStandIns) {
  const SwitchCase& c = GetParam();
  // Declared before the harness and so destroyed after it, which keeps the settings file in place
  // for as long as the game exists.
  testsupport::TempDir dir("settings");
  const auto file = dir.path / "settings.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // harness is built.
  std::ofstream(file) << c.settings;
  GameHarness h(-1, {}, [&](oneline::GameConfig& c, const std::filesystem::path&) { c.settings = file; });
  ASSERT_TRUE(h.game);
  // Both prefs are set before Start, so the scene comes up with them already stored.
  engine::Prefs::SetInt("FirstTimeTutorial", 1);
  engine::Prefs::SetInt("OneLineLevel", 1);
  h.game->Start(1);
  ASSERT_EQ(h.Run(R"([{"wait": 3.2}])"), "");  // past a hard level's intro as well
  OneLineManager* m = OneLineManager::inst.get();
  ASSERT_TRUE(m && m->level);
  // Looked up by the index the manager reports, not by the stored position, so the stroke fits the
  // figure actually on the board.
  const LevelFile& figure = *h.game->levels()[size_t(m->levelIndex)].figure;
  ASSERT_TRUE(figure.hint.has_value());
  const auto& route = figure.hint->points.empty() ? figure.hint->spline : figure.hint->points;
  engine::Json pts = engine::Json::array();
  for (auto p : route) pts.push_back({p.x, p.y});
  ASSERT_EQ(h.Run("[" + engine::Json{{"stroke", pts}, {"spacing", 0.1}}.dump() + R"(, {"wait": 2.2}])"), "");
  // Stops here if the stroke did not finish the figure, since the checks below would then say
  // nothing about the settings.
  ASSERT_TRUE(h.State()["figure"]["allCompleted"].get<bool>());

  // Compares the whole list, so a second vibration fails as surely as a missing one.
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations(), c.vibrations);
  EXPECT_EQ(engine::Debug::Contains("Vibrate 200 ms"), !c.vibrations.empty()) << "the stand-in's log line";
  // Expected in every case, including those where the request fails and no dialog is shown.
  EXPECT_EQ(h.Pref("RateGame"), 1);
  EXPECT_EQ(sdk::ReviewDialog::timesShown(), c.reviewDialogs);
}

// The empty object shows the defaults: one 200 ms vibration and one dialog. Each switch is then
// turned alone and both together, so one that affected the other would show.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSwitches,
    ::testing::Values(SwitchCase{"Defaults", "{}", {200}, 1},
                      SwitchCase{"VibrationOff", R"({"vibration": {"enabled": false}})", {}, 1},
                      SwitchCase{"ReviewRequestsFail", R"({"review": {"requestFails": true}})", {200}, 0},
                      SwitchCase{
                          "Both", R"({"review": {"requestFails": true}, "vibration": {"enabled": false}})", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadSettingsCase {
  const char* name;
  const char* json;
  // The message without its file prefix, which the test puts in front.
  const char* error;
};

class BadSettings : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettings, AreRejectedNamingTheFileAndTheValue) {
  auto parsed = oneline::ParseSettings(engine::Json::parse(GetParam().json), "my/settings.json");
  // Must stop the test on success, as the next line reads an error that exists only after a failed
  // parse.
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error(), std::string("my/settings.json: ") + GetParam().error);
}

// An unknown key is reported with its dotted path and the keys allowed at that level, so adding a
// setting beside one of these means updating the expected list here too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettings,
    ::testing::Values(BadSettingsCase{"VibrationNotAnObject", R"({"vibration": true})", "vibration must be an object"},
                      BadSettingsCase{"EnabledNotABoolean", R"({"vibration": {"enabled": "no"}})",
                                      "vibration.enabled must be true or false"},
                      BadSettingsCase{"RequestFailsNotABoolean", R"({"review": {"requestFails": 1}})",
                                      "review.requestFails must be true or false"},
                      // A misspelt key is an error naming it, never a setting silently left at its default.
                      BadSettingsCase{"MisspeltTopLevelKey", R"({"privacyPolicyURL": "https://a.example/p"})",
                                      "\"privacyPolicyURL\" is not a known key (expected one of: privacyPolicyUrl, "
                                      "review, vibration, ads, remoteConfig, consent, appMetrics)"},
                      BadSettingsCase{"MisspeltNestedKey", R"({"vibration": {"enable": false}})",
                                      "\"vibration.enable\" is not a known key (expected one of: enabled)"},
                      BadSettingsCase{"MisspeltRemoteKey", R"({"remoteConfig": {"address": "https://a.example"}})",
                                      "\"remoteConfig.address\" is not a known key (expected one of: url, "
                                      "dependencies)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedSettings, KeepVibrationOnAndReviewRequestsWorking) {
  auto s = oneline::LoadSettings(std::filesystem::path(ONELINE_SOURCE_DIR) / "settings.json");
  ASSERT_TRUE(s) << s.error();
  EXPECT_TRUE(s->vibrationEnabled);
  EXPECT_FALSE(s->reviewRequestFails);
}

}  // namespace
