/*
 * Exercises the typed accessors over the key/value store: what they return when nothing is stored,
 * which key each one writes, and what remains after the store is reopened or the game is played.
 * The accessors and Prefs work on the same store, so a test writes through one side and checks
 * through the other. Keys are repeated as literals, so renaming a constant fails here instead of
 * silently losing a player's saved progress.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "FlowTestSupport.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "engine/PreferenceStore.hpp"
#include "flow/Preferences.hpp"
#include "flow/StoredKeys.hpp"

using namespace game;

using namespace flowtest;
using engine::Prefs;

// Plain function pointers are enough because the accessors are static. The key is spelled out so
// the test doesn't depend on the constants the accessors use.
struct PropertyCase {
  const char* key;
  int (*get)();
  void (*set)(int);
  int freshDefault;
};

class PreferenceProperty : public FreshProcess, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PreferenceProperty, ReadsItsDefaultAndWritesItsExactKey) {
  const auto& c = GetParam();
  EXPECT_EQ(c.get(), c.freshDefault);
  // Must come after the first get and before the first set: only then does it show that the
  // default is returned without being stored.
  EXPECT_FALSE(Prefs::HasKey(c.key)) << "a read creates nothing";
  c.set(42);
  EXPECT_EQ(Prefs::GetInt(c.key), 42);
  EXPECT_EQ(c.get(), 42);
  // A negative value shows that the setter neither clamps nor reduces its argument to 0 or 1.
  c.set(-3);
  EXPECT_EQ(c.get(), -3);
  // The last value set was -3, so getting the default back proves the getter reads the store and
  // keeps no copy.
  Prefs::DeleteAll();
  EXPECT_EQ(c.get(), c.freshDefault);
}

// The lambda turns the key into the test name. GoogleTest needs these names to be unique and made
// of letters, digits or underscores, so a key with other characters would need mapping first.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferenceProperty,
    ::testing::Values(PropertyCase{"OneLineLevel", &Preferences::Level, &Preferences::SetLevel, 0},
                      PropertyCase{"OneLineLevelNumber", &Preferences::LevelNumber, &Preferences::SetLevelNumber, 1},
                      PropertyCase{"Music", &Preferences::MusicState, &Preferences::SetMusicState, 1},
                      PropertyCase{"Sound", &Preferences::SoundState, &Preferences::SetSoundState, 1},
                      PropertyCase{"Vibration", &Preferences::VibrateState, &Preferences::SetVibrateState, 1},
                      PropertyCase{"FirstTimeTutorial", &Preferences::FirstTimeTutorial,
                                   &Preferences::SetFirstTimeTutorial, 0}),
    [](const auto& info) { return std::string(info.param.key); });

TEST(PreferenceKeys, AreTheExactStrings) {
  // These strings name values already saved on devices, so even a change of case would orphan
  // them. The Preferences aliases are listed as well as StoredKeys so that the two sets can't
  // drift apart.
  const std::pair<const char*, const char*> table[] = {
      {StoredKeys::Level, "OneLineLevel"},
      {StoredKeys::LevelNumber, "OneLineLevelNumber"},
      {StoredKeys::Music, "Music"},
      {StoredKeys::Sound, "Sound"},
      {StoredKeys::Vibration, "Vibration"},
      {StoredKeys::FirstTimeTutorial, "FirstTimeTutorial"},
      {StoredKeys::LevelProgress, "lvlprogress"},
      {StoredKeys::RateGame, "RateGame"},
      {StoredKeys::LineColorShop, "LineColorShop"},
      {StoredKeys::Pencil, "Pencil"},
      {StoredKeys::IsHand, "IsHand"},
      {StoredKeys::IsFirst, "IsFirst"},
      {StoredKeys::AdmobCount, "AdmobCount"},
      {StoredKeys::AdsStop, "AdsStop"},
      {StoredKeys::MaxAdStop, "MaxAdStop"},
      {StoredKeys::FirstTimeAppOpen, "firstTimeAppOpen"},
      {StoredKeys::Audio, "Audio"},
      {Preferences::LevelKey, "OneLineLevel"},
      {Preferences::LevelNumberKey, "OneLineLevelNumber"},
      {Preferences::MusicKey, "Music"},
      {Preferences::SoundKey, "Sound"},
      {Preferences::VibrateKey, "Vibration"},
      {Preferences::FirstTimeTutorialKey, "FirstTimeTutorial"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
  // addresses.
  for (const auto& [key, expected] : table) EXPECT_STREQ(key, expected);
}

TEST_F(FreshProcess, KeysAreCaseSensitive) {
  Preferences::SetLevel(5);
  // The fallback of -1 marks a missing key, which a fallback of 0 could confuse with a stored 0.
  EXPECT_EQ(Prefs::GetInt("onelinelevel", -1), -1);
  EXPECT_EQ(Prefs::GetInt("OneLineLevel", -1), 5);
}

TEST_F(FreshProcess, ValuesSurviveARestartInTheSqliteStore) {
  Prefs::OpenInDirectory(dataDir);
  Preferences::SetLevel(9);
  Preferences::SetMusicState(0);
  // Dropping the store between the two opens plays the part of the restart, so the values below
  // have to come from the directory.
  Prefs::Use(nullptr);
  Prefs::OpenInDirectory(dataDir);
  EXPECT_EQ(Preferences::Level(), 9);
  EXPECT_EQ(Preferences::MusicState(), 0);
  // Sound was never written, so it still reads as its default beside the two stored values.
  EXPECT_EQ(Preferences::SoundState(), 1);
}

// A fresh installation played through two completed levels and a settings round trip: the store holds
// exactly the keys the game wrote, and "Vibration" is never among them.
TEST_F(PlaySceneTest, APlayThroughWritesOnlyTheGamesOwnKeys) {
  // Declared before the scope object that installs it, so it is destroyed after it and the
  // installed platform never dangles.
  oneline::platform::RecordingPlatform recorder;
  engine::ScopedPlatform installed(recorder);
  LoadPlay();
  EXPECT_EQ(Preferences::Level(), 0);
  EXPECT_EQ(Preferences::LevelNumber(), 1);
  EXPECT_EQ(Preferences::MusicState(), 1);
  EXPECT_EQ(Preferences::SoundState(), 1);
  EXPECT_EQ(Prefs::GetInt("RateGame"), 0);
  // Each pass finishes one level: the wait lets the completion sequence run, LevelUpdate advances
  // the progress and Replay asks for the reload. Two passes take the level from 0 to 2 and the
  // number from 1 to 3.
  for (int i = 0; i < 2; ++i) {
    M()->HowToPlayState(false);
    M()->OnCompleted();
    RunFor(2.1);
    M()->LevelUpdate();
    M()->Replay();
    RunReload();
  }
  M()->SettingsState(true);
  // Two presses go 1, 0, 1: the value ends at its default, but the key now exists and so appears
  // in the list below.
  objs.settings->MusicPressed();
  objs.settings->MusicPressed();
  objs.settings->VibratePressed();
  objs.settings->PrivacyPolicy();
  M()->SettingsState(false);
  std::vector<std::string> keys;
  for (auto& e : Prefs::Store().Entries()) keys.push_back(e.key);
  // The order is by byte value, which puts the lowercase key last. Sound is absent because it was
  // only read.
  EXPECT_EQ(keys, (std::vector<std::string>{"FirstTimeTutorial", "Music", "OneLineLevel", "OneLineLevelNumber",
                                            "RateGame", "lvlprogress"}));
  EXPECT_EQ(Preferences::Level(), 2);
  EXPECT_EQ(Preferences::LevelNumber(), 3);
  EXPECT_EQ(Prefs::GetInt("RateGame"), 1) << "the second completion, at position 1, prompts for a review";
  EXPECT_EQ(Prefs::GetInt("Music"), 1);
}
