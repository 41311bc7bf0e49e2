#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ads/AdsManager.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"
#include "flow/LevelInfo.hpp"

namespace game {

class CameraShaker;
class OneLineAudio;
class Shop;
class OneLineLevel;
class R_Manager;

// The game flow of the play scene: loads the one figure of this load, runs the end of the level, the
// hint and skip rewards and the settings panel. The play scene is reloaded for every level, so one
// manager lives for exactly one figure.
class OneLineManager : public engine::Component {
 public:
  // A reward callback handed to the ad side; it runs once per earned reward.
  using Rewarded = AdsManager::Rewarded;

  static engine::Ref<OneLineManager> inst;
  // How often the remote level order may list one catalogue position.
  static constexpr int kMaxOrderRepeats = 2;

  engine::Ref<CameraShaker> shaker;
  engine::Ref<OneLineAudio> sounds;
  engine::Ref<Shop> ShopeManager;
  std::vector<engine::Ref<engine::GameObject>> objectsToCheck;  // panels that block play while shown
  std::vector<engine::Ref<engine::ParticleSystem>> completeParts;
  engine::Ref<engine::Image> fillerImg;
  engine::Ref<engine::GameObject> progressionObject;
  engine::Ref<engine::GameObject> lvlTimerObj;
  bool isLvlTimer = false;
  engine::Ref<engine::GameObject> lvlFail;
  std::vector<LevelInfo> levelInfos;
  engine::Ref<OneLineLevel> level;
  int levelIndex = 0;
  std::vector<LevelInfo> levelsTemp;
  engine::Ref<engine::GameObject> completePanel;
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::GameObject> bottomBtns;
  engine::Ref<engine::GameObject> tick;
  engine::Ref<engine::GameObject> cross;
  engine::Ref<engine::GameObject> APText;  // carries an engine::Image
  std::vector<engine::Sprite> APTextSprite;
  engine::Ref<engine::GameObject> howToPlayPanel;
  engine::Ref<engine::GameObject> hardLevelAnimation;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> uiPanel;
  engine::Ref<game::R_Manager> R_Manager;  // review prompt; its object stays inactive until shown
  bool hardLevelPlayed = true;
  engine::Ref<engine::GameObject> Hand;
  engine::Ref<engine::ParticleSystem> drawPart;
  bool isHand = false;
  bool isShopLineColor = false;
  bool completeLvl = false;

  OneLineManager();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Loading
  engine::Routine AssignAudioManager();
  void ResetLevelsOrder();
  void TutorialCheck();
  void HowToPlayState(bool state);
  void LoadLevel();
  int CheckForHardLevel();
  void PlayBGM();
  bool IsPlayable() const;
  void HideBanner();
  void ShowBanner();
  // Progress toward the next hard level for catalogue position s (0..1).
  float ProgressFill(int s) const;

  // End of level
  void OnCompleted();
  void CompletePanel();
  void Confetti();
  void ShowAPText();
  void LevelUpdate();
  void Replay();
  void Next();
  void Previous();
  void Interstitial();
  void OnFailed(bool state);
  void ResetLevelUpdate();
  void LevelReset();
  void Vibrate(int64_t milliseconds);

  // Timed levels
  void PlayTimer();
  void StopTimer();
  void CheckTimerFirstTime();
  // Not bound to any control: no countdown runs in this game.
  void StartLevelTimer();
  void LevelTimeOut(float remaining);

  // Hint and skip
  void CallHint();
  void CallSkip();
  void WatchRewardedVideo(Rewarded reward);
  void HintReward();
  void SkipReward();

  // Settings
  void SettingsState(bool state);

 private:
  engine::Routine StartUp();
  engine::Routine Complete();
  engine::Routine Timer(float seconds);
  void HoldFrames(bool hold);
  bool holdingFrames_ = false;
};

}  // namespace game
