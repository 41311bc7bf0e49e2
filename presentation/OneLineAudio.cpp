/*
 * Maps named game cues to clips and to the sources of the base player. The constructor registers
 * the cues by name, and Awake settles which instance stays alive and is reachable through `inst`.
 * Most cues interrupt what their source is playing; the click is laid over it instead.
 */
#include "presentation/OneLineAudio.hpp"

#include <string>

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace game {

engine::Ref<OneLineAudio> OneLineAudio::inst;

OneLineAudio::OneLineAudio() {
  // Cues reachable by name from UI controls and animation events.
  RegisterMethod("PlayBGM", [this] { PlayBGM(); });
  RegisterMethod("PlayBGM_Multi", [this] { PlayBGM_Multi(); });
  RegisterMethod("PlayClick", [this] { PlayClick(); });
  RegisterMethod("PlayHard", [this] { PlayHard(); });
  RegisterMethod("PlayWin", [this] { PlayWin(); });
  RegisterMethod("PlayFail", [this] { PlayFail(); });
  RegisterMethod("PlayFailLvlWithTimer", [this] { PlayFailLvlWithTimer(); });
  RegisterMethod("PlayWinParti", [this] { PlayWinParti(); });
  RegisterMethod("PlayTimerTick", [this] { PlayTimerTick(); });
  RegisterMethod("PlaySoundTimer", [this] { PlaySoundTimer(); });
  RegisterMethod("PlaySoundTimerEnd", [this] { PlaySoundTimerEnd(); });
  RegisterMethod("PlayStartGame", [this] { PlayStartGame(); });
  RegisterMethod("PlayConffCom", [this] { PlayConffCom(); });
}

void OneLineAudio::Awake() {
  // The first instance to wake claims `inst` and is kept across scene loads.
  if (!inst) {
    inst = this;
    engine::KeepAcrossSceneLoads(gameObject());
  } else if (inst.get() != this) {
    // The copy that each reload of the play scene brings gives way to the live player.
    engine::Destroy(gameObject());
  }
}

void OneLineAudio::PlayBGM() {
  if (!bgm.empty()) PlayMusicClip(bgm[0], true, true);
}

// Advances before playing, so from the initial soundIndex of 0 the clips come in the order 1, 2,
// 0, 1 and so on.
void OneLineAudio::PlayBGM_Multi() {
  engine::Debug::Log(std::to_string(soundIndex));
  if (soundIndex > 1) return;
  ++soundIndex;
  // The index moves on even when bgm2 has no clip for it; that call then leaves the music
  // unchanged.
  if (soundIndex >= 0 && size_t(soundIndex) < bgm2.size()) PlayMusicClip(bgm2[size_t(soundIndex)], true, true);
  // After clip 2 the index goes to -1, so the next call raises it to 0 and plays the first clip.
  if (soundIndex == 2) soundIndex = -1;
}

// A one-shot, so a tap does not cut off a win or fail sound on the same source.
void OneLineAudio::PlayClick() { PlayOneShotSoundClip(click); }
void OneLineAudio::PlayHard() { PlaySoundClip(hardLevel, false, true); }
void OneLineAudio::PlayWin() { PlaySoundClip(win, false, true); }
void OneLineAudio::PlayFail() { PlaySoundClip(fail, false, true); }
void OneLineAudio::PlayFailLvlWithTimer() { PlaySoundClip(failTimer, false, true); }
void OneLineAudio::PlayWinParti() { PlaySoundClip(winParti, false, true); }
void OneLineAudio::PlayTimerTick() { PlaySoundClip(timerTickSound, false, true); }
// Loops on the timer source, apart from the other effects; asking again while it loops does not
// restart the tick.
void OneLineAudio::PlaySoundTimer() { PlaySoundClipTimer(timerTickSound, true, true); }
// Uses the same source as the looping tick, so the end sound replaces it.
void OneLineAudio::PlaySoundTimerEnd() { PlaySoundClipTimer(timerEnd, false, true); }

void OneLineAudio::PlayStartGame() {
  engine::Debug::Log("Chalya Sound");
  PlayStartLevelClip(startLevel, false, true);
}

void OneLineAudio::PlayConffCom() { PlaySoundClip(conffetiComp, false, true); }

}  // namespace game
