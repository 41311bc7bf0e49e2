#pragma once
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Object.hpp"
#include "presentation/AudioManager.hpp"

namespace game {

// The game's one sound player: it survives scene loads, and a later copy removes itself.
class OneLineAudio : public AudioManager {
 public:
  static engine::Ref<OneLineAudio> inst;

  std::vector<engine::AudioClipRef> bgm;   // only bgm[0] plays
  std::vector<engine::AudioClipRef> bgm2;  // cycled by PlayBGM_Multi; three or more
  engine::AudioClipRef click;
  engine::AudioClipRef win;
  engine::AudioClipRef fail;
  engine::AudioClipRef failTimer;
  engine::AudioClipRef hardLevel;
  engine::AudioClipRef winParti;
  engine::AudioClipRef timerTickSound;
  engine::AudioClipRef timerEnd;
  engine::AudioClipRef startLevel;
  engine::AudioClipRef conffetiComp;
  int soundIndex = 0;

  OneLineAudio();
  void Awake() override;

  void PlayBGM();
  void PlayBGM_Multi();
  void PlayClick();
  void PlayHard();
  void PlayWin();
  void PlayFail();
  void PlayFailLvlWithTimer();
  void PlayWinParti();
  void PlayTimerTick();
  void PlaySoundTimer();
  void PlaySoundTimerEnd();
  void PlayStartGame();
  void PlayConffCom();
};

}  // namespace game
