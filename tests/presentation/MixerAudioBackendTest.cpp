/*
 * Plays AudioSource components through the real mixer on SDL's dummy driver and checks the mixer
 * channels they get. The app passes playback to the backend given to SetAudioBackend; the tests
 * play, mute, stop or destroy sources and then ask the backend about the state and volume of their
 * channels. Clips are real WAV files written to a folder made for the test. The app holds a plain
 * pointer to the backend, so the backend must outlive it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "WavWriter.hpp"
#include "app/desktop/MixerAudioBackend.hpp"
#include "engine/App.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "presentation/OneLineAudio.hpp"

using namespace game;

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;
using oneline::MixerAudioBackend;

namespace {

// SDL_mixer volumes run from 0 to 128, so a source volume of 0.5 comes out as 64.
constexpr int kFullVolume = 128;

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed; the mixer still runs
    // A folder of its own: tests run in parallel processes.
    char pattern[] = "/tmp/oneline-mixer-XXXXXX";
    // mkdtemp creates the folder and writes its unique name over the X's, so the pattern must be a
    // writable array and not a string literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Comes after setenv, because SDL looks at the driver variable when audio is initialised.
    auto opened = MixerAudioBackend::Open();
    ASSERT_TRUE(opened) << opened.error();
    backend = std::move(*opened);
    app = std::make_unique<engine::App>();
    app->SetAudioBackend(backend.get());
  }
  void TearDown() override {
    app.reset();  // sources let go of their channels before the device closes
    backend.reset();
    fs::remove_all(dir);
  }
  // Far longer than a test runs, so a busy machine never sees a clip end by itself.
  static constexpr float kLong = 20;
  // Writes a file of the same length as the clip claims, since the mixer plays from the path while
  // the engine goes by the length field.
  AudioClipRef Clip(const std::string& name, float seconds) {
    fs::path file = dir / (name + ".wav");
    wavtest::Write(file, seconds);
    return std::make_shared<const AudioClip>(AudioClip{name, seconds, file.string()});
  }
  AudioSource* Source(const char* name) { return app->CreateGameObject(name)->AddComponent<AudioSource>(); }

  fs::path dir;
  std::unique_ptr<MixerAudioBackend> backend;
  std::unique_ptr<engine::App> app;
};

TEST_F(MixerAudioBackendTest, EachSourcePlaysOnItsOwnChannel) {
  AudioSource* music = Source("Music");
  AudioSource* sound = Source("Sound");
  music->clip = Clip("loop", kLong);
  music->SetLoop(true);
  music->Play();
  sound->clip = Clip("win", kLong);
  sound->Play();
  // A negative number would mean that the source has no channel, so both are checked before they
  // are compared.
  int m = backend->ChannelOf(*music), s = backend->ChannelOf(*sound);
  ASSERT_GE(m, 0);
  ASSERT_GE(s, 0);
  EXPECT_NE(m, s);
  EXPECT_TRUE(backend->ChannelPlaying(m));
  EXPECT_TRUE(backend->ChannelPlaying(s));
  sound->Stop();
  EXPECT_FALSE(backend->ChannelPlaying(s));
  EXPECT_TRUE(backend->ChannelPlaying(m));
}

TEST_F(MixerAudioBackendTest, OneShotSoundsOverTheSourceClip) {
  AudioSource* sound = Source("Sound");
  sound->clip = Clip("win", kLong);
  sound->Play();
  // The one-shot needs a channel apart from the source's own; on the same one it would cut off the
  // win clip.
  sound->PlayOneShot(Clip("click", 1));
  auto shots = backend->OneShotChannels(*sound);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0], backend->ChannelOf(*sound));
  EXPECT_TRUE(backend->ChannelPlaying(shots[0]));
  EXPECT_TRUE(backend->ChannelPlaying(backend->ChannelOf(*sound)));
}

TEST_F(MixerAudioBackendTest, MuteAndVolumeReachTheClipAndItsOneShots) {
  AudioSource* sound = Source("Sound");
  sound->clip = Clip("win", kLong);
  sound->Play();
  sound->PlayOneShot(Clip("click", 1));
  int own = backend->ChannelOf(*sound);
  // Read while the one-shot is still sounding. Its channel is a separate one, yet it has to follow
  // the mute and volume of the source that started it.
  int shot = backend->OneShotChannels(*sound).at(0);
  EXPECT_EQ(backend->ChannelVolume(own), kFullVolume);
  sound->SetMute(true);
  EXPECT_EQ(backend->ChannelVolume(own), 0);
  EXPECT_EQ(backend->ChannelVolume(shot), 0);
  // Unmuting and halving the volume must reach both channels: 0.5 * 128 = 64 on each.
  sound->SetMute(false);
  sound->SetVolume(0.5f);
  EXPECT_EQ(backend->ChannelVolume(own), kFullVolume / 2);
  EXPECT_EQ(backend->ChannelVolume(shot), kFullVolume / 2);
}

TEST_F(MixerAudioBackendTest, AnInterruptingRequestRestartsTheSourceWithTheNewClip) {
  engine::GameObject* go = app->CreateGameObject("OneLineAudio");
  auto* audio = go->AddComponent<OneLineAudio>();
  audio->soundSource = Source("Sound");
  audio->win = Clip("win", kLong);
  audio->fail = Clip("fail", kLong);
  audio->PlayWin();
  int channel = backend->ChannelOf(*audio->soundSource);
  audio->PlaySoundClip(audio->fail, false, false);  // ignored: the win clip plays
  EXPECT_EQ(audio->soundSource->clip->name, "win");
  audio->PlayFail();
  EXPECT_EQ(audio->soundSource->clip->name, "fail");
  // The new clip takes over the source's channel; on another one, the win clip could go on
  // sounding underneath.
  EXPECT_EQ(backend->ChannelOf(*audio->soundSource), channel);
  EXPECT_TRUE(backend->ChannelPlaying(channel));
}

TEST_F(MixerAudioBackendTest, AClipThatCannotBeLoadedIsLoggedWithItsPath) {
  AudioSource* sound = Source("Sound");
  std::string path = (dir / "absent.wav").string();
  // Building a clip doesn't touch its file, so the missing path first matters when Play makes the
  // backend load it.
  sound->clip = std::make_shared<const AudioClip>(AudioClip{"absent", 1, path});
  sound->Play();
  EXPECT_EQ(backend->lastLoadError(), path);
  // Only an error-level line that contains the path counts, so a milder message or one without the
  // path fails the test.
  bool logged = false;
  for (const auto& line : engine::Debug::Record())
    logged |= line.level == engine::LogLevel::Error && line.text.find(path) != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(backend->ChannelPlaying(backend->ChannelOf(*sound)));
}

TEST_F(MixerAudioBackendTest, ADestroyedSourceFreesItsChannel) {
  AudioSource* first = Source("First");
  first->clip = Clip("a", kLong);
  first->Play();
  int channel = backend->ChannelOf(*first);
  app->Destroy(first->gameObject());
  // Destruction takes effect with the frame, so the channel is looked at after a step.
  app->Step(1 / 60.f);
  EXPECT_FALSE(backend->ChannelPlaying(channel));
  AudioSource* next = Source("Next");
  next->clip = Clip("b", kLong);
  next->Play();
  // The next source gets the very channel that was given back, so sources that come and go don't
  // use the channels up.
  EXPECT_EQ(backend->ChannelOf(*next), channel);
}

// SDL_mixer starts with 8 channels, so 40 long clips at once work only if the backend asks for
// more. The set drops repeats: a size of 40 means that no two sources share a channel.
TEST_F(MixerAudioBackendTest, ManySourcesStillEachGetAChannel) {
  AudioClipRef clip = Clip("a", kLong);
  std::set<int> channels;
  for (int i = 0; i < 40; ++i) {
    AudioSource* s = Source(("S" + std::to_string(i)).c_str());
    s->clip = clip;
    s->Play();
    channels.insert(backend->ChannelOf(*s));
    EXPECT_TRUE(backend->ChannelPlaying(backend->ChannelOf(*s)));
  }
  EXPECT_EQ(channels.size(), 40u);
  EXPECT_EQ(channels.count(-1), 0u);
}

}  // namespace
