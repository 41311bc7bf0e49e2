#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {

// A sound asset. `samples` holds mono 16-bit PCM at `sampleRate` when the clip has been loaded;
// headless runs need only the length.
struct AudioClip {
  std::string name;
  float length = 1.0f;
  std::string path;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

// The platform's player. Sources tell it what they do; the silent backend ignores it all.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
  virtual void Changed(AudioSource& source) = 0;  // mute, volume or loop
  virtual void Released(AudioSource& source) = 0;
};

// A source plays one clip at a time (looping or not) plus any number of one-shots over it.
// Its playing state follows the clip's length on the app's unscaled clock, so headless runs see what a
// player hears (a time scale of 0 during an advert does not hold a sound).
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool playOnAwake = false;

  bool loop() const { return loop_; }
  void SetLoop(bool l);
  bool mute() const { return mute_; }
  void SetMute(bool m);
  float volume() const { return volume_; }
  void SetVolume(float v);

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
  bool isPlaying() const;
  float playbackTime() const;

  struct OneShot {
    std::string clip;
    double at;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  void ClearOneShots() { oneShots_.clear(); }
  // Whether any one-shot is still sounding.
  bool oneShotPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioBackend* backend() const;
  bool loop_ = false, mute_ = false;
  float volume_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0;
  float playingLength_ = 0;
  double oneShotUntil_ = 0;
  std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {};

}  // namespace engine
