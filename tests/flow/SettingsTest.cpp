/*
 * Drives the settings panel and the level timer through the loaded play scene, checking stored
 * values, button pictures, sounds and opened addresses. The Settings fixture installs a recording
 * platform, so links are captured and no browser starts, and its Loaded step clears the sound list
 * so that clicks count from zero. The timer tests at the end use the plain scene fixture and call
 * the manager's timer methods directly.
 */
#include <gtest/gtest.h>

#include "FlowTestSupport.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "flow/Preferences.hpp"

using namespace game;

using namespace flowtest;
using engine::Prefs;

namespace {

class Settings : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    engine::Application::SetPlatform(&recorder);
  }
  // The application holds only a pointer to the recorder, so it is cleared before the fixture, and
  // the recorder with it, is destroyed.
  void TearDown() override {
    engine::Application::SetPlatform(nullptr);
    PlaySceneTest::TearDown();
  }
  const std::vector<std::string>& opened() const { return recorder.openedUrls(); }
  // Requires a sound player in the scene; a test without one has to call LoadPlay itself. Values
  // that should take effect at start must be stored before this call.
  void Loaded() {
    Prefs::SetInt("FirstTimeTutorial", 1);
    LoadPlay();
    RunFor(0.2);
    audio = OneLineAudio::inst.get();
    ASSERT_TRUE(audio);
    audio->soundSource->ClearOneShots();
  }
  std::string Picture(const engine::Ref<engine::Button>& b) const {
    return b->gameObject()->GetComponent<engine::Image>()->sprite.name;
  }
  // Counts every one-shot since Loaded, not just clicks, so tests compare against a baseline when
  // something else has already sounded.
  size_t Clicks() const { return audio->soundSource->oneShots().size(); }

  oneline::platform::RecordingPlatform recorder;
  // Borrowed from the scene's player and set by Loaded; null until then.
  OneLineAudio* audio = nullptr;
};

}  // namespace

TEST_F(Settings, OpeningAndClosingClicksOnceEachAndLeavesTheTimerOff) {
  Loaded();
  // The timer is started first so that opening the panel has something to switch off. Closing must
  // not switch it back on.
  M()->PlayTimer();
  ASSERT_TRUE(M()->isLvlTimer);
  M()->SettingsState(true);
  EXPECT_TRUE(objs.settingPanel->activeSelf());
  EXPECT_FALSE(M()->isLvlTimer);
  EXPECT_EQ(Clicks(), 1u);
  EXPECT_FALSE(M()->IsPlayable());
  M()->SettingsState(false);
  EXPECT_FALSE(objs.settingPanel->activeSelf());
  EXPECT_FALSE(M()->isLvlTimer);
  EXPECT_EQ(Clicks(), 2u);
  EXPECT_TRUE(M()->IsPlayable());
}

TEST_F(Settings, OpeningThePanelShowsTheStoredSwitches) {
  Prefs::SetInt("Music", 0);
  Loaded();
  M()->SettingsState(true);
  EXPECT_EQ(Picture(objs.musicBtn), "off");
  EXPECT_EQ(Picture(objs.soundBtn), "on");
  EXPECT_EQ(Picture(objs.vibrateBtn), "") << "the vibration picture is never touched";
}

// An empty stored value means the key doesn't exist, which differs from 0: a missing switch reads
// as 1, so its first press writes 0.
struct ToggleCase {
  const char* name;
  bool music;
  std::optional<int> stored;
  int afterFirst;
  const char* pictureBefore;
  const char* pictureAfter;
};

class Toggle : public Settings, public ::testing::WithParamInterface<ToggleCase> {};

// The rule is that 1 becomes 0 and everything else becomes 1. So 5 and -1 both go to 1 on the
// first press, just as 0 does.
TEST_P(Toggle, WritesZeroOnlyForOneAndFollowsTheStoredValue) {
  const auto& c = GetParam();
  const char* key = c.music ? "Music" : "Sound";
  if (c.stored) Prefs::SetInt(key, *c.stored);
  Loaded();
  M()->SettingsState(true);
  auto& button = c.music ? objs.musicBtn : objs.soundBtn;
  EXPECT_EQ(Picture(button), c.pictureBefore);
  // Opening the panel has already clicked once, so the press is measured from here.
  size_t clicks = Clicks();
  if (c.music)
    objs.settings->MusicPressed();
  else
    objs.settings->SoundPressed();
  EXPECT_EQ(Prefs::GetInt(key), c.afterFirst);
  EXPECT_EQ(Picture(button), c.pictureAfter);
  EXPECT_EQ(Clicks(), clicks + 1);
  // The sound player re-applied the switches.
  auto& source = c.music ? audio->musicSource : audio->soundSource;
  EXPECT_EQ(source->mute(), c.afterFirst == 0);
  // Twice restores a stored 0 or 1.
  if (c.music)
    objs.settings->MusicPressed();
  else
    objs.settings->SoundPressed();
  // Other values are not restored: 5 goes to 1 and then to 0. A missing key goes to 0 and then to
  // 1, which ends as a stored 1 equal to the default.
  if (!c.stored || *c.stored == 0 || *c.stored == 1) {
    EXPECT_EQ(Prefs::GetInt(key, 1), c.stored.value_or(1));
    EXPECT_EQ(Picture(button), c.pictureBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Toggle,
                         ::testing::Values(ToggleCase{"MusicFresh", true, std::nullopt, 0, "on", "off"},
                                           ToggleCase{"MusicOff", true, 0, 1, "off", "on"},
                                           ToggleCase{"MusicFive", true, 5, 1, "off", "on"},
                                           ToggleCase{"SoundFresh", false, std::nullopt, 0, "on", "off"},
                                           ToggleCase{"SoundOff", false, 0, 1, "off", "on"},
                                           ToggleCase{"SoundMinusOne", false, -1, 1, "off", "on"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AStoredFiveShowsOffWhileTheMusicKeepsPlaying) {
  // The two readers test different things: the picture shows on only for exactly 1, while the
  // sound player mutes only for exactly 0. A 5 falls between them.
  Prefs::SetInt("Music", 5);
  Loaded();
  M()->SettingsState(true);
  EXPECT_EQ(Picture(objs.musicBtn), "off");
  EXPECT_FALSE(audio->musicSource->mute());
  EXPECT_TRUE(audio->musicSource->isPlaying());
}

TEST_F(Settings, VibrationSwitchOnlyRefreshesTheOtherPictures) {
  Loaded();
  M()->SettingsState(true);
  // Written behind the open panel's back, so the picture is out of date until the vibration press
  // refreshes it.
  Prefs::SetInt("Sound", 0);
  size_t clicks = Clicks();
  objs.settings->VibratePressed();
  EXPECT_EQ(Picture(objs.soundBtn), "off");
  EXPECT_FALSE(Prefs::HasKey("Vibration"));
  EXPECT_EQ(Preferences::VibrateState(), 1);
  EXPECT_EQ(Clicks(), clicks);
}

TEST_F(Settings, PrivacyPolicyClicksAndOpensTheAddress) {
  Loaded();
  objs.settings->PrivacyPolicy();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.org/privacy"}));
  EXPECT_EQ(Clicks(), 1u);
}

TEST_F(Settings, PrivacyPolicyOpensEvenWithoutASoundPlayer) {
  // Must be set before the scene is built. The presses below then have to work without a player to
  // click or to re-apply the switches.
  withSoundPlayer = false;
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  objs.settings->PrivacyPolicy();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.org/privacy"}));
  objs.settings->MusicPressed();
  EXPECT_EQ(Prefs::GetInt("Music"), 0);
}

// ---- timed levels

TEST_F(PlaySceneTest, TimerOperationsSetTheFlagAndNothingElse) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  RunFor(0.2);  // the start routines are over
  EXPECT_FALSE(M()->isLvlTimer);
  // Taken as a baseline, because the scene may have routines of its own still running.
  size_t routines = app->runningRoutineCount();
  M()->PlayTimer();
  M()->PlayTimer();
  EXPECT_TRUE(M()->isLvlTimer);
  EXPECT_EQ(app->runningRoutineCount(), routines + 2) << "two independent one-second routines";
  // Stopping only clears the flag. The routines already started run out by themselves, which the
  // 1.05 seconds below allow for.
  M()->StopTimer();
  EXPECT_FALSE(M()->isLvlTimer);
  EXPECT_EQ(app->runningRoutineCount(), routines + 2) << "a running timer is not stopped";
  RunFor(1.05);
  EXPECT_EQ(app->runningRoutineCount(), routines);
  M()->CheckTimerFirstTime();
  EXPECT_FALSE(M()->isLvlTimer);
  EXPECT_FALSE(objs.timer->activeSelf());
}

TEST_F(PlaySceneTest, AShortTimeLimitHasNoEffectOverAMinute) {
  // The hook edits the manager while the scene loads, so it is assigned before LoadPlay. It gives
  // every level a limit of 5 seconds, which the 60 seconds below exceed twelvefold.
  configure = [](OneLineManager& m) {
    for (auto& l : m.levelInfos) l.lvlTime = 5;
  };
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  M()->PlayTimer();
  RunFor(60);
  EXPECT_FALSE(objs.timeoutPanel->activeSelf());
  EXPECT_FALSE(objs.completePanel->activeSelf());
  EXPECT_FALSE(objs.timer->activeSelf());
  EXPECT_TRUE(M()->level->isUpdating);
  EXPECT_TRUE(M()->IsPlayable());
}

TEST_F(PlaySceneTest, TheUnboundTimeoutShowsTheFailurePanelOnlyWhileTheLevelIsOpen) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  // Time counts as run out at zero or below: 0.5 leaves the panel hidden and 0 shows it.
  M()->LevelTimeOut(0.5f);
  EXPECT_FALSE(objs.timeoutPanel->activeSelf());
  M()->LevelTimeOut(0);
  EXPECT_TRUE(objs.timeoutPanel->activeSelf());
  // Hidden by hand, so that the last check can tell whether the completed level blocks the panel
  // for -1.
  objs.timeoutPanel->SetActive(false);
  M()->completeLvl = true;
  M()->LevelTimeOut(-1);
  EXPECT_FALSE(objs.timeoutPanel->activeSelf());
}

TEST_F(PlaySceneTest, TheUnboundTimerStartWaitsForTheTutorial) {
  LoadPlay();
  // Changed after loading on purpose: StartLevelTimer reads the stored flag at each call, so the
  // same scene refuses first and starts once the flag is 1.
  Prefs::SetInt("FirstTimeTutorial", 0);
  M()->StartLevelTimer();
  EXPECT_FALSE(objs.timer->activeSelf());
  EXPECT_FALSE(M()->isLvlTimer);
  Prefs::SetInt("FirstTimeTutorial", 1);
  M()->StartLevelTimer();
  EXPECT_TRUE(objs.timer->activeSelf());
  EXPECT_TRUE(M()->isLvlTimer);
}
