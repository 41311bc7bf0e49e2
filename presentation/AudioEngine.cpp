/*
 * Plays clips on two pools of sources, one for music and one for sound, each held by its own child
 * object. Start has to run first, since it makes those objects and the first sources. A looping or
 * plain request goes to the first idle source of its pool and adds a source when none is idle,
 * while one-shots share the front source. Stopping a source leaves it in the pool, ready for the
 * next request.
 */
#include "presentation/AudioEngine.hpp"

#include "engine/App.hpp"
#include "engine/Prefs.hpp"
#include "flow/StoredKeys.hpp"

namespace game {

using engine::AudioClipRef;
using engine::AudioSource;
using engine::GameObject;

void AudioEngine::Start() {
  engine::App* a = app();
  musicObject = a->CreateGameObject("Music", gameObject());
  soundObject = a->CreateGameObject("Sound", gameObject());
  for (int i = 0; i < defaultMusicPoolSize; ++i) GenerateMusicSource(musicObject.get());
  for (int i = 0; i < defaultSoundPoolSize; ++i) GenerateSoundSource(soundObject.get());
  // Comes last because it sets the mute flag on sources that are already in the pools.
  CheckPreferences();
}

// A null object gives nullptr and leaves the pool as it was.
AudioSource* AudioEngine::NewSource(GameObject* obj, Pool& pool) {
  if (!obj) return nullptr;
  auto* s = obj->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->SetLoop(false);
  s->SetVolume(1.0f);
  pool.push_back(s);
  return s;
}

void AudioEngine::GenerateMusicSource(GameObject* obj) { NewSource(obj, musicSources); }
void AudioEngine::GenerateSoundSource(GameObject* obj) { NewSource(obj, soundSources); }

// The default of 1 keeps a pool audible until a 0 is stored for it.
void AudioEngine::CheckPreferences() {
  bool musicOff = engine::Prefs::GetInt(StoredKeys::Music, 1) == 0;
  bool soundOff = engine::Prefs::GetInt(StoredKeys::Sound, 1) == 0;
  for (auto& s : musicSources)
    if (s) s->SetMute(musicOff);
  for (auto& s : soundSources)
    if (s) s->SetMute(soundOff);
}

bool AudioEngine::PlayOnIdle(Pool& pool, const AudioClipRef& clip, bool loop) {
  for (auto& ref : pool) {
    AudioSource* s = ref.get();
    if (!s || s->isPlaying()) continue;
    // The source may have played before, so the loop flag of its last clip has to be replaced.
    s->SetLoop(loop);
    s->clip = clip;
    s->Play();
    return true;
  }
  return false;
}

void AudioEngine::PlayMusicClip(const AudioClipRef& audioClip, bool loop) {
  if (!audioClip) return;
  if (PlayOnIdle(musicSources, audioClip, loop)) return;
  if (!musicObject) return;
  // Every source is busy: one more joins the pool and, being idle, takes the request.
  GenerateMusicSource(musicObject.get());
  PlayOnIdle(musicSources, audioClip, loop);
}

// Grows like the music pool: with two sources both busy, a third clip makes the pool three long.
void AudioEngine::PlaySoundClip(const AudioClipRef& audioClip, bool loop) {
  if (!audioClip) return;
  if (PlayOnIdle(soundSources, audioClip, loop)) return;
  if (!soundObject) return;
  GenerateSoundSource(soundObject.get());
  PlayOnIdle(soundSources, audioClip, loop);
}

// Uses the front source even while it is busy, so one-shots never enlarge the pool.
void AudioEngine::PlayOneShotSoundClip(const AudioClipRef& audioClip) {
  if (!audioClip || soundSources.empty() || !soundSources.front()) return;
  soundSources.front()->PlayOneShot(audioClip);
}
void AudioEngine::PlayOneShotMusicClip(const AudioClipRef& audioClip) {
  if (!audioClip || musicSources.empty() || !musicSources.front()) return;
  musicSources.front()->PlayOneShot(audioClip);
}

void AudioEngine::StopPool(Pool& pool, const engine::AudioClip* only) {
  for (auto& ref : pool) {
    AudioSource* s = ref.get();
    if (!s) continue;
    // With `only` set, a source must be playing that very clip to be stopped; a null `only` stops
    // the whole pool.
    if (only && !(s->isPlaying() && s->clip.get() == only)) continue;
    s->Stop();
  }
}

void AudioEngine::StopSound() { StopPool(soundSources, nullptr); }
void AudioEngine::StopSound(const AudioClipRef& clip) {
  // A null clip has to be turned away here, because StopPool reads null as "stop everything".
  if (clip) StopPool(soundSources, clip.get());
}
void AudioEngine::StopMusic() { StopPool(musicSources, nullptr); }
void AudioEngine::StopMusic(const AudioClipRef& clip) {
  if (clip) StopPool(musicSources, clip.get());
}

}  // namespace game
