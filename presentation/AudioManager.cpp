/*
 * Routes each kind of clip to its own source, so music, sound effects, the timer and the level
 * start can sound together while each source holds one clip at a time. The play methods with a
 * loop flag share PlayOn, which decides whether a request is dropped, continues the current loop
 * or restarts the source. One-shots bypass that decision.
 */
#include "presentation/AudioManager.hpp"

#include "engine/Prefs.hpp"
#include "flow/StoredKeys.hpp"

namespace game {

using engine::AudioClipRef;
using engine::AudioSource;

void AudioManager::Start() { CheckPreferences(); }

// A missing source is skipped, and a switch that was never stored counts as on.
void AudioManager::CheckPreferences() {
  if (AudioSource* music = musicSource.get()) music->SetMute(engine::Prefs::GetInt(StoredKeys::Music, 1) == 0);
  if (AudioSource* sound = soundSource.get()) sound->SetMute(engine::Prefs::GetInt(StoredKeys::Sound, 1) == 0);
}

void AudioManager::PlayOn(AudioSource* source, const AudioClipRef& audioClip, bool loop, bool isInterrupt) {
  if (!source || !audioClip) return;
  if (source->isPlaying() && !isInterrupt) return;
  // A loop asked for again while it loops runs on, so the music requested at every level load
  // plays through without a seam; anything else on a playing source starts over from the beginning.
  bool sameLoop = source->clip == audioClip && loop && source->loop();
  // Must be decided before the loop flag and clip are overwritten below, since sameLoop compares
  // the request with their old values.
  if (source->isPlaying() && !sameLoop) source->Stop();
  source->SetLoop(loop);
  source->clip = audioClip;
  // A continuing loop is still playing here and is left alone; a source that was idle or has just
  // been stopped starts.
  if (!source->isPlaying()) source->Play();
}

void AudioManager::PlayMusicClip(const AudioClipRef& audioClip, bool loop, bool isInterrupt) {
  PlayOn(musicSource.get(), audioClip, loop, isInterrupt);
}
void AudioManager::PlaySoundClip(const AudioClipRef& audioClip, bool loop, bool isInterrupt) {
  PlayOn(soundSource.get(), audioClip, loop, isInterrupt);
}
void AudioManager::PlayStartLevelClip(const AudioClipRef& audioClip, bool loop, bool isInterrupt) {
  PlayOn(lvlStart.get(), audioClip, loop, isInterrupt);
}
void AudioManager::PlaySoundClipTimer(const AudioClipRef& audioClip, bool loop, bool isInterrupt) {
  PlayOn(TimerSource.get(), audioClip, loop, isInterrupt);
}

void AudioManager::PlayOneShotSoundClip(const AudioClipRef& audioClip) {
  if (AudioSource* s = soundSource.get(); s && audioClip) s->PlayOneShot(audioClip);
}
void AudioManager::PlayOneShotMusicClip(const AudioClipRef& audioClip) {
  if (AudioSource* s = musicSource.get(); s && audioClip) s->PlayOneShot(audioClip);
}

void AudioManager::StopMusic() {
  if (AudioSource* s = musicSource.get()) s->Stop();
}
// The clock runs on its own source, so silencing the sound source alone would leave it ticking.
void AudioManager::StopSound() {
  if (AudioSource* s = soundSource.get()) s->Stop();
  StopClockSound();
}
void AudioManager::StopClockSound() {
  if (AudioSource* s = TimerSource.get()) s->Stop();
}

}  // namespace game
