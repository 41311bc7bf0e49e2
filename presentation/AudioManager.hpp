#pragma once
#include "engine/Audio.hpp"
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// Plays clips on four fixed sources and mutes music and sound by the stored switches.
class AudioManager : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> soundSource;
  engine::Ref<engine::AudioSource> TimerSource;
  engine::Ref<engine::AudioSource> lvlStart;

  void Start() override;

  // Mutes the music source exactly when "Music" reads 0, the sound source when "Sound" does.
  virtual void CheckPreferences();
  // A playing source ignores a request without isInterrupt; otherwise the clip starts from its beginning.
  virtual void PlayMusicClip(const engine::AudioClipRef& audioClip, bool loop, bool isInterrupt);
  virtual void PlaySoundClip(const engine::AudioClipRef& audioClip, bool loop, bool isInterrupt);
  virtual void PlayStartLevelClip(const engine::AudioClipRef& audioClip, bool loop, bool isInterrupt);
  virtual void PlaySoundClipTimer(const engine::AudioClipRef& audioClip, bool loop, bool isInterrupt);
  // Over whatever the source plays; its clip and loop flag stay.
  virtual void PlayOneShotSoundClip(const engine::AudioClipRef& audioClip);
  virtual void PlayOneShotMusicClip(const engine::AudioClipRef& audioClip);

  void StopMusic();
  void StopSound();  // the sound and timer sources
  void StopClockSound();

 protected:
  static void PlayOn(engine::AudioSource* source, const engine::AudioClipRef& audioClip, bool loop, bool isInterrupt);
};

}  // namespace game
