/*
 * Checks how an AudioSource tracks playing, looping and one-shots by the stepped clock, and what
 * it passes on to the platform's player. The fixture gives an App a recording backend and one
 * object with a source, and time moves only when a test steps frames of 1/60 s. Backend calls are
 * noted as strings in order, so tests can compare the whole exchange as well as the source's own
 * answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

// Notes what sources ask of the platform's player.
class RecordingBackend : public AudioBackend {
 public:
  void Play(AudioSource& s) override { calls.push_back("Play " + (s.clip ? s.clip->name : "")); }
  void Stop(AudioSource&) override { calls.push_back("Stop"); }
  void PlayOneShot(AudioSource&, const AudioClip& clip, float volumeScale) override {
    // to_string writes six decimals, so 0.5 becomes "0.500000" and the first three characters keep
    // "0.5".
    calls.push_back("OneShot " + clip.name + " " + std::to_string(volumeScale).substr(0, 3));
  }
  void Changed(AudioSource&) override { calls.push_back("Changed"); }
  void Released(AudioSource&) override { calls.push_back("Released"); }
  std::vector<std::string> calls;
};

AudioClipRef Clip(std::string name, float length) {
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, ""});
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    Debug::SetQuiet(true);
    app.SetAudioBackend(&backend);
    go = app.CreateGameObject("sound");
    source = go->AddComponent<AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(kFrame);
  }
  RecordingBackend backend;  // outlives the app, which releases its sources at teardown
  App app;
  GameObject* go;
  AudioSource* source;
};

struct Playing {
  float length;
  // Length times 60, less one: 0.5 s is 30 frames, so the source still plays after 29.
  int lastPlayingFrame;  // at 60 frames a second
};

// GoogleTest finds this by argument lookup and prints "0.5 s" for a failing case instead of raw
// bytes.
void PrintTo(const Playing& p, std::ostream* os) { *os << p.length << " s"; }

class PlayingLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<Playing> {};

TEST_P(PlayingLengthTest, PlayingLastsTheClipLengthOnTheSteppedClock) {
  source->clip = Clip("win", GetParam().length);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The checks on both sides pin the end to a single frame. Thirty float steps of 1/60 need not
  // add up to exactly 0.5, yet the clip must still end on the thirtieth.
  Frames(GetParam().lastPlayingFrame);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playbackTime(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlayingLengthTest,
                         ::testing::Values(Playing{0.5f, 29}, Playing{1.0f, 59}, Playing{0.1f, 5}, Playing{2.0f, 119}));

TEST_F(AudioSourceTest, ATimeScaleDoesNotStretchAClipAsThePlayerHearsIt) {
  // Scaled time stands still at 0, so a clip that ends after 30 frames shows that the source
  // counts unscaled time.
  app.SetTimeScale(0);
  source->clip = Clip("click", 0.5f);
  source->Play();
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingAndWrapsItsPlaybackTime) {
  source->clip = Clip("music", 0.5f);
  source->SetLoop(true);
  source->Play();
  // 45 frames are 0.75 s; one full round of 0.5 s is taken off, which leaves 0.25.
  Frames(45);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->playbackTime(), 0.25f, 1e-4f);
  Frames(600);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
  source->clip = Clip("win", 0.5f);
  source->Play();
  Frames(20);
  // Had the second Play carried on from the 20 frames already spent, the source would fall silent
  // after 10 more instead of lasting the full 30.
  source->clip = Clip("confetti", 0.5f);
  source->Play();
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->playbackTime(), 29 * kFrame, 1e-4f);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(AudioSourceTest, AOneShotSoundsOverTheSourceWithoutTouchingItsClip) {
  // Kept so that the source's clip can be compared by pointer afterwards.
  auto music = Clip("music", 10);
  source->clip = music;
  source->SetLoop(true);
  source->Play();
  Frames(3);
  source->PlayOneShot(Clip("click", 0.2f), 0.5f);
  EXPECT_EQ(source->clip, music);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->oneShotPlaying());
  ASSERT_EQ(source->oneShots().size(), 1u);
  EXPECT_EQ(source->oneShots()[0].clip, "click");
  // The one-shot is stamped with the stepped time of its start, 3 frames or 0.05 s.
  EXPECT_NEAR(source->oneShots()[0].at, 3 * kFrame, 1e-6);
  // 12 frames are 0.2 s, the whole click, while the looping music goes on.
  Frames(12);
  EXPECT_FALSE(source->oneShotPlaying());
  EXPECT_TRUE(source->isPlaying());
  // "Changed" comes from SetLoop; assigning the clip tells the player nothing, and the one-shot
  // causes neither a Stop nor a second Play.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"Changed", "Play music", "OneShot click 0.5"}));
}

TEST_F(AudioSourceTest, AOneShotAloneLeavesTheSourceIdle) {
  source->PlayOneShot(Clip("click", 0.2f));
  EXPECT_FALSE(source->isPlaying()) << "a pool may still hand this source a clip";
  EXPECT_TRUE(source->oneShotPlaying());
  // A null clip is ignored, so the list keeps its single entry.
  source->PlayOneShot(nullptr);
  EXPECT_EQ(source->oneShots().size(), 1u);
  source->ClearOneShots();
  EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(AudioSourceTest, SwitchingTheSourceOffStopsItAndPlayOnAwakePlaysWhenSwitchedOn) {
  source->clip = Clip("music", 10);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Set while the source is off, it takes effect at the next switch-on. Toggling the whole object
  // stops and restarts the clip in the same way.
  source->playOnAwake = true;
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteVolumeAndLoopAreToldToThePlayerAndVolumeIsClamped) {
  source->SetMute(true);
  source->SetVolume(1.5f);
  EXPECT_TRUE(source->mute());
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1);
  EXPECT_EQ(source->volume(), 0.0f);
  source->SetLoop(true);
  // One notice for each of the four setter calls, the two clamped volumes included.
  EXPECT_EQ(backend.calls, (std::vector<std::string>(4, "Changed")));
}

TEST_F(AudioSourceTest, ADestroyedSourceIsReleasedFromThePlayer) {
  source->clip = Clip("music", 10);
  source->Play();
  // Drops the notes from starting the clip, so that only the teardown is compared. The destroy
  // takes effect in the frame stepped below, and Stop must come before Released.
  backend.calls.clear();
  app.Destroy(go);
  Frames(1);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"Stop", "Released"}));
}

}  // namespace
}  // namespace engine
