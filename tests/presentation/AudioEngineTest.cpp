/*
 * Exercises a player that keeps two pools of AudioSource components, one for music and one for
 * sounds, on holder objects made when it starts. A request takes the first idle source of its
 * pool, and the pool grows by one when all are busy. Mute switches come from the preferences at
 * start and again on CheckPreferences. The tests step the app in frames of 1/60 s, which runs the
 * start and moves playback along.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/App.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "presentation/AudioEngine.hpp"

using namespace game;

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;

namespace {

constexpr float kFrame = 1 / 60.f;

AudioClipRef Clip(const std::string& name, float length) {
  return std::make_shared<const AudioClip>(AudioClip{name, length, ""});
}

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    // A fresh in-memory store for each test, so a switch set to 0 in one test can't mute the
    // sources of the next.
    engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
  }
  // The Step is what makes the pools: right after AddComponent they are still empty, as
  // NoRequestBeforeStart shows.
  AudioEngine* Started() {
    auto* e = app.CreateGameObject("Audio")->AddComponent<AudioEngine>();
    app.Step(kFrame);
    return e;
  }
  static int SourcesOn(const engine::GameObject* go) { return int(go->GetComponents<AudioSource>().size()); }

  engine::App app;
};

TEST_F(AudioEngineTest, StartMakesTheDefaultPools) {
  AudioEngine* e = Started();
  ASSERT_TRUE(e->musicObject);
  ASSERT_TRUE(e->soundObject);
  EXPECT_EQ(e->musicObject->name, "Music");
  EXPECT_EQ(e->soundObject->name, "Sound");
  EXPECT_EQ(e->musicObject->transform()->parent(), e->transform());
  EXPECT_EQ(SourcesOn(e->musicObject.get()), 2);
  EXPECT_EQ(SourcesOn(e->soundObject.get()), 2);
  ASSERT_EQ(e->musicSources.size(), 2u);
  ASSERT_EQ(e->soundSources.size(), 2u);
  for (auto& s : e->soundSources) {
    EXPECT_FALSE(s->loop());
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FLOAT_EQ(s->volume(), 1);
  }
}

// The pool begins with two sources and the 5 s clips keep them busy, so requests 1 to 4 leave
// sizes of 2, 2, 3 and 4, and request n lands in slot n - 1.
TEST_F(AudioEngineTest, PoolsGrowByOnePerBusyRequest) {
  struct Case {
    const char* name;
    bool music;
  };
  for (const Case c : {Case{"sound", false}, Case{"music", true}}) {
    SCOPED_TRACE(c.name);
    engine::App local;
    auto* e = local.CreateGameObject("Audio")->AddComponent<AudioEngine>();
    local.Step(kFrame);
    // Held by reference because the pool grows during the loop; a copy would stay at its first two
    // entries.
    auto& pool = c.music ? e->musicSources : e->soundSources;
    engine::GameObject* holder = c.music ? e->musicObject.get() : e->soundObject.get();
    auto play = [&](const AudioClipRef& clip) {
      c.music ? e->PlayMusicClip(clip, false) : e->PlaySoundClip(clip, false);
    };
    for (int request = 1; request <= 4; ++request) {
      play(Clip("c" + std::to_string(request), 5));
      EXPECT_EQ(pool.size(), size_t(std::max(2, request)));
      EXPECT_EQ(SourcesOn(holder), std::max(2, request));
      ASSERT_TRUE(pool[size_t(request - 1)]->clip);
      EXPECT_EQ(pool[size_t(request - 1)]->clip->name, "c" + std::to_string(request));
    }
    for (auto& s : pool) EXPECT_TRUE(s->isPlaying());  // nothing was cut short
  }
}

TEST_F(AudioEngineTest, IdleSourcesAreReusedInPoolOrder) {
  AudioEngine* e = Started();
  e->PlaySoundClip(Clip("short", 0.1f), false);
  e->PlaySoundClip(Clip("long", 5), false);
  // Twelve frames are 0.2 s, past the end of the 0.1 s clip but early in the 5 s one, so only slot
  // 0 falls idle.
  for (int i = 0; i < 12; ++i) app.Step(kFrame);
  ASSERT_FALSE(e->soundSources[0]->isPlaying());
  e->PlaySoundClip(Clip("next", 1), false);
  EXPECT_EQ(e->soundSources[0]->clip->name, "next");
  EXPECT_EQ(e->soundSources[1]->clip->name, "long");
  EXPECT_EQ(e->soundSources.size(), 2u);
}

TEST_F(AudioEngineTest, StopByClipLeavesOtherClips) {
  AudioEngine* e = Started();
  AudioClipRef a = Clip("a", 5), b = Clip("b", 5);
  e->PlaySoundClip(a, true);
  e->PlaySoundClip(b, false);
  e->PlaySoundClip(a, false);  // a third source joins
  // Stopping goes by clip, so both sources holding a fall silent, the looping one and the one
  // added later.
  e->StopSound(a);
  EXPECT_FALSE(e->soundSources[0]->isPlaying());
  EXPECT_TRUE(e->soundSources[1]->isPlaying());
  EXPECT_FALSE(e->soundSources[2]->isPlaying());
  e->PlayMusicClip(a, true);
  // No music source holds b, so this call must leave a playing.
  e->StopMusic(b);
  EXPECT_TRUE(e->musicSources[0]->isPlaying());
  e->StopMusic();
  e->StopSound();
  for (auto& s : e->soundSources) EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(e->musicSources[0]->isPlaying());
}

TEST_F(AudioEngineTest, SwitchesMuteThePoolsAndLateSourcesWaitForTheNextCheck) {
  // Written before Started, because the engine reads the switches when it starts.
  engine::Prefs::SetInt("Sound", 0);
  AudioEngine* e = Started();
  for (auto& s : e->soundSources) EXPECT_TRUE(s->mute());
  for (auto& s : e->musicSources) EXPECT_FALSE(s->mute());
  // Two requests fill the default pool and the third adds a source. That one starts unmuted
  // although the switch is off, until CheckPreferences goes over the pool again.
  for (int i = 0; i < 3; ++i) e->PlaySoundClip(Clip("x", 5), false);
  EXPECT_FALSE(e->soundSources[2]->mute());
  e->CheckPreferences();
  EXPECT_TRUE(e->soundSources[2]->mute());
}

TEST_F(AudioEngineTest, OneShotsGoToTheFirstSource) {
  AudioEngine* e = Started();
  e->PlaySoundClip(Clip("loop", 5), true);
  // The first source is busy with a loop, yet the one-shot still goes there: it plays over the
  // clip without replacing it and without moving on to the idle second source.
  e->PlayOneShotSoundClip(Clip("click", 0.1f));
  e->PlayOneShotMusicClip(Clip("sting", 0.5f));
  ASSERT_EQ(e->soundSources[0]->oneShots().size(), 1u);
  EXPECT_EQ(e->soundSources[0]->oneShots()[0].clip, "click");
  EXPECT_EQ(e->soundSources[0]->clip->name, "loop");
  EXPECT_TRUE(e->soundSources[1]->oneShots().empty());
  EXPECT_EQ(e->musicSources[0]->oneShots().size(), 1u);
  e->soundSources.clear();
  e->PlayOneShotSoundClip(Clip("click", 0.1f));  // an empty pool: nothing
}

TEST_F(AudioEngineTest, NoRequestBeforeStart) {
  auto* e = app.CreateGameObject("Audio")->AddComponent<AudioEngine>();
  e->PlaySoundClip(Clip("x", 1), false);  // no holder yet: nothing to grow
  e->PlaySoundClip(nullptr, false);
  EXPECT_TRUE(e->soundSources.empty());
}

}  // namespace
