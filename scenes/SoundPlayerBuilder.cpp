/*
 * Assembles the sound player: a parent object with the OneLineAudio component and one child object
 * per audio source. Clips from the game are assigned last, once the four sources are in place.
 */
#include "scenes/SoundPlayerBuilder.hpp"

#include "engine/Audio.hpp"
#include "presentation/AudioClips.hpp"
#include "presentation/OneLineAudio.hpp"
#include "scenes/Game.hpp"

using namespace game;

namespace oneline {

OneLineAudio* BuildSoundPlayer(engine::App& app, Game& game) {
  engine::GameObject* go = app.CreateGameObject("OneLineAudio");
  // Gives each source its own named child, so the four stay separate components that can be found
  // by name.
  auto source = [&](const char* name) {
    engine::GameObject* child = app.CreateGameObject(name, go);
    return engine::Ref<engine::AudioSource>(child->AddComponent<engine::AudioSource>());
  };
  auto* audio = go->AddComponent<OneLineAudio>();
  audio->musicSource = source("Music");
  audio->soundSource = source("Sound");
  audio->TimerSource = source("Timer");
  audio->lvlStart = source("LevelStart");
  AssignClips(*audio, game.clips());
  return audio;
}

}  // namespace oneline
