/*
 * Plays clips through a real OneLineAudio on an engine App stepped by hand, then reads back what
 * its sources hold: clip, loop flag, mute flag, playback position and one-shots. The fixture gives
 * every test an empty in-memory preference store and a cleared log, and MakePlayer builds the
 * player with its clips. Many tests step one frame before the first cue, because the check of the
 * Music and Sound switches runs when the player starts. Time passes through app.Step alone, so
 * playback positions can be compared with the seconds a test has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "presentation/OneLineAudio.hpp"

using namespace game;

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;

namespace {

constexpr float kFrame = 1 / 60.f;

AudioClipRef Clip(const std::string& name, float length) {
  return std::make_shared<const AudioClip>(AudioClip{name, length, ""});
}

std::string ClipName(const AudioSource& s) { return s.clip ? s.clip->name : std::string("(none)"); }

class AudioManagerTest : public ::testing::Test {
 protected:
  // Preferences and the log record are reached through static functions and would carry over
  // between tests; without the new store, a Music value of 0 left by one test would mute the next
  // player.
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
  }

  // The long-lived sound player with its four sources on child objects, as a scene builds it.
  OneLineAudio* MakePlayer() {
    engine::GameObject* go = app.CreateGameObject("OneLineAudio");
    auto source = [&](const char* name) {
      return engine::Ref<AudioSource>(app.CreateGameObject(name, go)->AddComponent<AudioSource>());
    };
    auto* audio = go->AddComponent<OneLineAudio>();
    // The references are set after AddComponent but must be in place before the first app.Step,
    // since the start-up check sets the mute flags through them.
    audio->musicSource = source("Music");
    audio->soundSource = source("Sound");
    audio->TimerSource = source("Timer");
    audio->lvlStart = source("LevelStart");
    audio->bgm = {Clip("bgm_0", 16)};
    audio->bgm2 = {Clip("bgm2_0", 12), Clip("bgm2_1", 12), Clip("bgm2_2", 12)};
    audio->click = Clip("click", 0.1f);
    audio->win = Clip("win", 1.5f);
    audio->fail = Clip("fail", 0.6f);
    audio->failTimer = Clip("failTimer", 1.2f);
    audio->hardLevel = Clip("hardLevel", 1.8f);
    audio->winParti = Clip("winParti", 1.1f);
    audio->timerTickSound = Clip("timerTickSound", 1);
    audio->timerEnd = Clip("timerEnd", 0.9f);
    audio->startLevel = Clip("startLevel", 0.9f);
    audio->conffetiComp = Clip("conffetiComp", 1.3f);
    return audio;
  }

  // Advances in whole frames. The small slack absorbs float rounding in the sum: for 0.5 s, thirty
  // additions of 1/60 may land just under 0.5, and without the slack a 31st frame would run.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) app.Step(kFrame);
  }

  engine::App app;
};

// The four fixed sources follow one rule; each case runs on every source.
struct SourceCase {
  const char* name;
  bool loop;  // of both requests
  float firstLength;
  float wait;  // seconds between the first and the second request
  bool sameClip;
  bool interrupt;
  const char* expectClip;
  bool expectRestart;  // the second request started its clip from the beginning
};

// Pairs a play method with the source it should drive, so that one loop can hold all four to the
// same table.
struct SourcePlay {
  const char* name;
  std::function<void(AudioManager&, const AudioClipRef&, bool, bool)> play;
  std::function<AudioSource*(AudioManager&)> source;
};

TEST_F(AudioManagerTest, FixedSourceRules) {
  // The last two rows differ in loop alone: asking for the same clip again restarts a plain one
  // but leaves a loop running at its 0.5 s position. In the 0.2 s row the first clip is over
  // before the second request at 0.5 s, so it no longer blocks a request without interrupt.
  const SourceCase cases[] = {
      {"no interrupt while playing is ignored", false, 2.0f, 0.5f, false, false, "first", false},
      {"interrupt replaces from the start", false, 2.0f, 0.5f, false, true, "second", true},
      {"interrupt replaces a loop from the start", true, 2.0f, 0.5f, false, true, "second", true},
      {"no interrupt once the clip has ended plays", false, 0.2f, 0.5f, false, false, "second", true},
      {"the very clip once more starts over", false, 2.0f, 0.5f, true, true, "first", true},
      {"the very loop asked again runs on", true, 2.0f, 0.5f, true, true, "first", false},
  };
  const SourcePlay plays[] = {
      {"music", [](AudioManager& m, const AudioClipRef& c, bool l, bool i) { m.PlayMusicClip(c, l, i); },
       [](AudioManager& m) { return m.musicSource.get(); }},
      {"sound", [](AudioManager& m, const AudioClipRef& c, bool l, bool i) { m.PlaySoundClip(c, l, i); },
       [](AudioManager& m) { return m.soundSource.get(); }},
      {"level start", [](AudioManager& m, const AudioClipRef& c, bool l, bool i) { m.PlayStartLevelClip(c, l, i); },
       [](AudioManager& m) { return m.lvlStart.get(); }},
      {"timer", [](AudioManager& m, const AudioClipRef& c, bool l, bool i) { m.PlaySoundClipTimer(c, l, i); },
       [](AudioManager& m) { return m.TimerSource.get(); }},
  };
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  for (const SourcePlay& p : plays) {
    for (const SourceCase& c : cases) {
      SCOPED_TRACE(std::string(p.name) + ": " + c.name);
      AudioSource* s = p.source(*audio);
      s->Stop();
      AudioClipRef first = Clip("first", c.firstLength), second = Clip("second", 3);
      p.play(*audio, first, c.loop, true);
      ASSERT_TRUE(s->isPlaying());
      Run(c.wait);
      p.play(*audio, c.sameClip ? first : second, c.loop, c.interrupt);
      EXPECT_EQ(s->loop(), c.loop);
      EXPECT_EQ(ClipName(*s), c.expectClip);
      EXPECT_TRUE(s->isPlaying());
      // No frame runs between the second request and this check, so a restarted clip stands at 0.
      // A clip that ran on has advanced by wait, 0.5 s or thirty frames.
      if (c.expectRestart)
        EXPECT_FLOAT_EQ(s->playbackTime(), 0);
      else
        EXPECT_NEAR(s->playbackTime(), c.wait, 2 * kFrame);
    }
  }
}

// Null clips and a missing source must leave the calls without effect. StopSound is included
// because it also stops the timer source, which has just been taken away.
TEST_F(AudioManagerTest, MissingSourceOrClipDoesNothing) {
  OneLineAudio* audio = MakePlayer();
  audio->PlaySoundClip(nullptr, false, true);
  EXPECT_FALSE(audio->soundSource->isPlaying());
  audio->TimerSource.reset();
  audio->PlaySoundClipTimer(audio->timerEnd, false, true);  // no source: nothing to crash on
  audio->StopSound();
  audio->PlayOneShotMusicClip(nullptr);
  EXPECT_TRUE(audio->musicSource->oneShots().empty());
}

// A click is laid over the sound source as a one-shot and leaves its clip slot alone. The win clip
// lasts 1.5 s and the click comes at 0.3 s, so both are sounding when the source is read.
TEST_F(AudioManagerTest, ClickPlaysOverTheWinClip) {
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  audio->PlayWin();
  Run(0.3f);
  audio->PlayClick();
  AudioSource& sound = *audio->soundSource;
  EXPECT_EQ(ClipName(sound), "win");
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_FALSE(sound.loop());
  ASSERT_EQ(sound.oneShots().size(), 1u);
  EXPECT_EQ(sound.oneShots()[0].clip, "click");
  EXPECT_TRUE(sound.oneShotPlaying());
}

TEST_F(AudioManagerTest, CuesPlayTheirClipOnTheirSource) {
  // name is also the string later handed to Invoke, so it must spell the method exactly. source is
  // a plain function pointer, which works because the lambdas below capture nothing.
  struct Cue {
    const char* name;
    void (OneLineAudio::*play)();
    AudioSource* (*source)(OneLineAudio&);
    const char* clip;
    bool loop;
  };
  auto music = [](OneLineAudio& a) { return a.musicSource.get(); };
  auto sound = [](OneLineAudio& a) { return a.soundSource.get(); };
  auto timer = [](OneLineAudio& a) { return a.TimerSource.get(); };
  auto start = [](OneLineAudio& a) { return a.lvlStart.get(); };
  const Cue cues[] = {
      {"PlayBGM", &OneLineAudio::PlayBGM, music, "bgm_0", true},
      {"PlayHard", &OneLineAudio::PlayHard, sound, "hardLevel", false},
      {"PlayWin", &OneLineAudio::PlayWin, sound, "win", false},
      {"PlayFail", &OneLineAudio::PlayFail, sound, "fail", false},
      {"PlayFailLvlWithTimer", &OneLineAudio::PlayFailLvlWithTimer, sound, "failTimer", false},
      {"PlayWinParti", &OneLineAudio::PlayWinParti, sound, "winParti", false},
      {"PlayTimerTick", &OneLineAudio::PlayTimerTick, sound, "timerTickSound", false},
      {"PlaySoundTimer", &OneLineAudio::PlaySoundTimer, timer, "timerTickSound", true},
      {"PlaySoundTimerEnd", &OneLineAudio::PlaySoundTimerEnd, timer, "timerEnd", false},
      {"PlayStartGame", &OneLineAudio::PlayStartGame, start, "startLevel", false},
      {"PlayConffCom", &OneLineAudio::PlayConffCom, sound, "conffetiComp", false},
  };
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.name);
    // Every cue but the music interrupts: start something else first and expect it replaced.
    AudioSource* s = c.source(*audio);
    // Five seconds keep this clip playing through the check, and with the loop flag off the two
    // looping cues have to switch it on themselves.
    s->clip = Clip("other", 5);
    s->SetLoop(false);
    s->Play();
    (audio->*c.play)();
    EXPECT_EQ(ClipName(*s), c.clip);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->loop(), c.loop);
  }
  EXPECT_TRUE(engine::Debug::Contains("Chalya Sound"));

  // The same cues reached by name, as delayed calls and the editor's bindings reach them.
  for (const Cue& c : cues) {
    SCOPED_TRACE(std::string("by name: ") + c.name);
    AudioSource* s = c.source(*audio);
    s->clip = Clip("other", 5);
    s->SetLoop(false);
    s->Play();
    // The delayed call is due in the following step, so that step must come before the checks. The
    // shortest clip in the table, fail at 0.6 s, easily outlasts it.
    audio->Invoke(c.name, 0);
    app.Step(kFrame);
    EXPECT_EQ(ClipName(*s), c.clip);
    EXPECT_TRUE(s->isPlaying());
  }
  audio->soundSource->ClearOneShots();
  audio->Invoke("PlayClick", 0);
  app.Step(kFrame);
  ASSERT_EQ(audio->soundSource->oneShots().size(), 1u);
  EXPECT_EQ(audio->soundSource->oneShots()[0].clip, "click");
  audio->musicSource->clip = Clip("other", 5);
  audio->Invoke("PlayBGM_Multi", 0);
  app.Step(kFrame);
  EXPECT_EQ(ClipName(*audio->musicSource), "bgm2_1") << "the cycle starts at the second clip";
  for (const auto& line : engine::Debug::RecordTexts()) EXPECT_EQ(line.find("is not known"), std::string::npos) << line;
}

// StopClockSound reaches the timer source alone, StopSound the sound and timer sources, StopMusic
// the music source; none of them silences the level start.
TEST_F(AudioManagerTest, StopsLeaveTheLevelStartSource) {
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  audio->PlayBGM();
  audio->PlayWin();
  audio->PlaySoundTimer();
  audio->PlayStartGame();
  audio->StopClockSound();
  EXPECT_FALSE(audio->TimerSource->isPlaying());
  EXPECT_TRUE(audio->soundSource->isPlaying());
  audio->PlaySoundTimer();
  audio->StopSound();
  EXPECT_FALSE(audio->soundSource->isPlaying());
  EXPECT_FALSE(audio->TimerSource->isPlaying());
  EXPECT_TRUE(audio->musicSource->isPlaying());
  EXPECT_TRUE(audio->lvlStart->isPlaying());
  audio->StopMusic();
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_TRUE(audio->lvlStart->isPlaying());
}

TEST_F(AudioManagerTest, SwitchesMuteOnlyMusicAndSound) {
  struct Case {
    int music, sound;
    bool musicMuted, soundMuted;
  };
  const Case cases[] = {{0, 1, true, false},
                        {1, 0, false, true},
                        {0, 0, true, true},
                        {1, 1, false, false},
                        {7, 1, false, false}};  // any value but 0 is on
  for (const Case& c : cases) {
    SCOPED_TRACE("Music " + std::to_string(c.music) + ", Sound " + std::to_string(c.sound));
    // A new App per case gives a player whose start-up has not run yet. The player of the case
    // before is gone with its own App, so the new one is not a second copy.
    engine::App local;
    engine::Prefs::SetInt("Music", c.music);
    engine::Prefs::SetInt("Sound", c.sound);
    engine::GameObject* go = local.CreateGameObject("OneLineAudio");
    auto* audio = go->AddComponent<OneLineAudio>();
    audio->musicSource = local.CreateGameObject("Music", go)->AddComponent<AudioSource>();
    audio->soundSource = local.CreateGameObject("Sound", go)->AddComponent<AudioSource>();
    audio->TimerSource = local.CreateGameObject("Timer", go)->AddComponent<AudioSource>();
    audio->lvlStart = local.CreateGameObject("LevelStart", go)->AddComponent<AudioSource>();
    EXPECT_FALSE(audio->musicSource->mute());  // the check runs when the player starts
    local.Step(kFrame);
    EXPECT_EQ(audio->musicSource->mute(), c.musicMuted);
    EXPECT_EQ(audio->soundSource->mute(), c.soundMuted);
    EXPECT_FALSE(audio->TimerSource->mute());
    EXPECT_FALSE(audio->lvlStart->mute());
  }
}

// The stored switch takes effect through CheckPreferences. A muted source still plays, so the
// music is already running when the mute is lifted, with no frame and no new cue in between.
TEST_F(AudioManagerTest, TogglingTheMusicSwitchUnmutesAtOnce) {
  engine::Prefs::SetInt("Music", 0);
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  audio->PlayBGM();
  audio->PlayStartGame();
  audio->PlaySoundTimer();
  EXPECT_TRUE(audio->musicSource->mute());
  EXPECT_FALSE(audio->lvlStart->mute());
  EXPECT_FALSE(audio->TimerSource->mute());
  engine::Prefs::SetInt("Music", 1);
  audio->CheckPreferences();
  EXPECT_FALSE(audio->musicSource->mute());
  EXPECT_TRUE(audio->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, MusicCycleStartsAtTheSecondClip) {
  OneLineAudio* audio = MakePlayer();
  app.Step(kFrame);
  struct Step {
    const char* clip;
    int index;
    const char* logged;
  };
  // A call logs the index it finds, adds one and plays that position; after the last clip the
  // index becomes -1, so that the next call arrives at 0. From 0: log 0, play 1; log 1, play 2,
  // store -1; log -1, play 0; log 0, play 1.
  const Step steps[] = {{"bgm2_1", 1, "0"}, {"bgm2_2", -1, "1"}, {"bgm2_0", 0, "-1"}, {"bgm2_1", 1, "0"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clip);
    engine::Debug::ClearRecord();
    audio->PlayBGM_Multi();
    EXPECT_EQ(ClipName(*audio->musicSource), s.clip);
    EXPECT_TRUE(audio->musicSource->loop());
    EXPECT_FLOAT_EQ(audio->musicSource->playbackTime(), 0);
    EXPECT_EQ(audio->soundIndex, s.index);
    EXPECT_EQ(engine::Debug::RecordTexts(), std::vector<std::string>{s.logged});
    Run(0.5f);
  }
}

// Index 2 is not a value the cycle leaves behind, since playing the third clip stores -1. When it
// is found there, it is logged and kept, and nothing plays.
TEST_F(AudioManagerTest, MusicCyclePastItsEndOnlyLogs) {
  OneLineAudio* audio = MakePlayer();
  audio->soundIndex = 2;
  audio->PlayBGM_Multi();
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_EQ(audio->soundIndex, 2);
  EXPECT_TRUE(engine::Debug::Contains("2"));
  // A cycle position outside a short list plays nothing either.
  audio->soundIndex = 0;
  // With one clip left, the index moves from 0 to 1, which is past the list: the new index is kept
  // although no clip can play.
  audio->bgm2.resize(1);
  audio->PlayBGM_Multi();
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_EQ(audio->soundIndex, 1);
}

TEST_F(AudioManagerTest, OnePlayerSurvivesSceneLoadsAndCopiesGiveWay) {
  std::vector<engine::Ref<OneLineAudio>> made;
  // Loading this scene again builds another player. made is captured by reference, so the scene
  // must not be loaded after this test returns.
  app.RegisterScene(1, "Play", [&](engine::App&) { made.emplace_back(MakePlayer()); });
  app.LoadSceneImmediately(1);
  app.Step(kFrame);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_TRUE(OneLineAudio::inst);
  EXPECT_EQ(OneLineAudio::inst.get(), made[0].get());
  OneLineAudio::inst->PlayBGM();
  // A full second of playback makes a restart visible: music begun anew at the load would stand at
  // a few hundredths of a second, far below the 0.9 s asked for at the end.
  Run(1);
  // The load waits for the end of the next step; the further step gives the surplus player time to
  // be removed.
  app.LoadScene(1);
  app.Step(kFrame);
  app.Step(kFrame);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0]);
  EXPECT_FALSE(made[1]);  // the copy removed its own object
  EXPECT_EQ(OneLineAudio::inst.get(), made[0].get());
  EXPECT_TRUE(made[0]->musicSource->isPlaying());
  EXPECT_GT(made[0]->musicSource->playbackTime(), 0.9f);  // the music ran on through the load
}

}  // namespace
