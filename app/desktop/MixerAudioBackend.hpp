#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Expected.hpp"

struct Mix_Chunk;

namespace oneline {

// Plays the engine's audio sources through SDL_mixer. Each source owns one mixer channel for its
// clip; one-shots go to any free channel and follow their source's volume and mute. Clips are WAV
// files loaded by path on first use.
class MixerAudioBackend final : public engine::AudioBackend {
 public:
  // Opens the audio device; the error names what failed.
  static engine::Expected<std::unique_ptr<MixerAudioBackend>> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Play(engine::AudioSource& source) override;
  void Stop(engine::AudioSource& source) override;
  void PlayOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale) override;
  void Changed(engine::AudioSource& source) override;
  void Released(engine::AudioSource& source) override;

  // What the mixer does for a source: its channel (-1 when it has none), whether that channel
  // sounds, and its volume (0..128).
  int ChannelOf(const engine::AudioSource& source) const;
  bool ChannelPlaying(int channel) const;
  int ChannelVolume(int channel) const;
  // One-shot channels of the source still sounding.
  std::vector<int> OneShotChannels(const engine::AudioSource& source);
  // A clip file that could not be loaded, or empty.
  const std::string& lastLoadError() const { return lastLoadError_; }

 private:
  MixerAudioBackend() = default;
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

  static uint64_t Key(const engine::AudioSource& source);
  Mix_Chunk* Load(const engine::AudioClip& clip);
  int ChannelFor(const engine::AudioSource& source);
  static int Volume(const engine::AudioSource& source, float scale = 1.0f);
  void DropFinishedOneShots();

  struct OneShot {
    uint64_t source;
    int channel;
    float scale;
    Mix_Chunk* chunk;
  };
  std::map<std::string, Chunk> chunks_;  // by path; null after a failed load, so it is tried once
  std::map<uint64_t, int> channels_;     // source -> its own channel
  std::vector<bool> channelTaken_;       // the source channels, reserved from one-shots
  std::vector<OneShot> oneShots_;
  std::string lastLoadError_;
  int reserved_ = 0;
  int allocated_ = 0;
};

}  // namespace oneline
