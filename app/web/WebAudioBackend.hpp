#pragma once
#include <cstdint>

#include "engine/Audio.hpp"

namespace oneline {

// Sound through the page's Web Audio context (web/pre.js): each source has one voice of its own for
// its clip, restarted from the start by Play and looping when the source loops; one-shots get a voice
// each that follows the source's volume and mute until it ends, and sounds on after the source is
// gone. Browsers start audio only after a user gesture; until then the page remembers which looping
// clips should be sounding and starts them on the first touch.
class WebAudioBackend final : public engine::AudioBackend {
 public:
  void Play(engine::AudioSource& source) override;
  void Stop(engine::AudioSource& source) override;
  void PlayOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale) override;
  void Changed(engine::AudioSource& source) override;
  void Released(engine::AudioSource& source) override;

  static double Key(const engine::AudioSource& source);
  static float Gain(const engine::AudioSource& source, float scale = 1.0f);
};

}  // namespace oneline
