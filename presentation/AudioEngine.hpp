#pragma once
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"

namespace game {

// A player over two pools of sources that grow instead of cutting a playing clip short.
class AudioEngine : public engine::Component {
 public:
  std::vector<engine::Ref<engine::AudioSource>> musicSources;
  std::vector<engine::Ref<engine::AudioSource>> soundSources;
  engine::Ref<engine::GameObject> musicObject;  // "Music", made at start
  engine::Ref<engine::GameObject> soundObject;  // "Sound", made at start
  int defaultMusicPoolSize = 2;
  int defaultSoundPoolSize = 2;

  void Start() override;

  virtual void GenerateMusicSource(engine::GameObject* obj);
  virtual void GenerateSoundSource(engine::GameObject* obj);
  virtual void CheckPreferences();
  virtual void PlayMusicClip(const engine::AudioClipRef& audioClip, bool loop);
  virtual void PlaySoundClip(const engine::AudioClipRef& audioClip, bool loop);
  virtual void PlayOneShotSoundClip(const engine::AudioClipRef& audioClip);
  virtual void PlayOneShotMusicClip(const engine::AudioClipRef& audioClip);

  void StopSound();
  void StopSound(const engine::AudioClipRef& clip);
  void StopMusic();
  void StopMusic(const engine::AudioClipRef& clip);

 private:
  using Pool = std::vector<engine::Ref<engine::AudioSource>>;
  static engine::AudioSource* NewSource(engine::GameObject* obj, Pool& pool);
  // Plays on the first idle source in pool order; false when every source is busy.
  static bool PlayOnIdle(Pool& pool, const engine::AudioClipRef& clip, bool loop);
  static void StopPool(Pool& pool, const engine::AudioClip* only);
};

}  // namespace game
