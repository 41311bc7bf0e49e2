/*
 * Runs a level's scene from its first frame to its end. StartUp waits briefly, applies the remote
 * order, builds the figure for the stored position and then lets frames be shown; the order has to
 * be settled before LoadLevel indexes the catalogue. Completion plays a timed sequence that ends
 * with the complete panel. LevelUpdate advances the stored position and Replay reloads the scene,
 * where LoadLevel reads that position again. The current index is shared by the music, timer, hint
 * and skip code.
 */
#include "flow/OneLineManager.hpp"

#include <limits>

#include <algorithm>
#include <string>

#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsTimerAllGames.hpp"
#include "ads/BigBanner.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "flow/CameraShaker.hpp"
#include "flow/Preferences.hpp"
#include "flow/R_Manager.hpp"
#include "flow/StoredKeys.hpp"
#include "flow/Vibration.hpp"
#include "presentation/OneLineAudio.hpp"
#include "sdk/AdStage.hpp"
#include "services/FirebaseManager.hpp"
#include "services/Static.hpp"

namespace game {

using engine::GameObject;
using engine::Prefs;

engine::Ref<OneLineManager> OneLineManager::inst;

namespace {

void SetActive(const engine::Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Particles take their start colours from the gradient, sampled along it.
void ApplyStartColor(engine::ParticleSystem& ps, const engine::Gradient& gradient) {
  ps.startColor = gradient.Evaluate(0);
  ps.palette.clear();
  // Five samples, at 0, 0.25, 0.5, 0.75 and 1, so both ends of the gradient are included.
  for (int i = 0; i <= 4; ++i) ps.palette.push_back(gradient.Evaluate(float(i) / 4));
}

}  // namespace

// Invoke finds these methods by name, so the strings must match those passed to Invoke in
// LoadLevel and ResetLevelUpdate.
OneLineManager::OneLineManager() {
  RegisterMethod("PlayBGM", [this] { PlayBGM(); });
  RegisterMethod("LevelReset", [this] { LevelReset(); });
}

void OneLineManager::Awake() {
  // A second manager removes its own object and returns before it takes over the shared reference
  // or holds frames.
  if (inst && inst.get() != this) {
    app()->Destroy(gameObject());
    return;
  }
  inst = this;
  // The scene is not shown until its figure and label are in place (after the start-up wait).
  HoldFrames(true);
}

// Passes on changes alone, so repeated calls with the same value reach the app once and its holds
// and releases stay paired.
void OneLineManager::HoldFrames(bool hold) {
  if (hold == holdingFrames_) return;
  holdingFrames_ = hold;
  app()->HoldFrames(hold);
}

void OneLineManager::Start() { StartRoutine(StartUp()); }

// If the object goes away before StartUp has finished, the frames would otherwise stay held. After
// a normal start this does nothing.
void OneLineManager::OnDestroy() { HoldFrames(false); }

engine::Routine OneLineManager::StartUp() {
  // Runs alongside this routine and waits 0.1 seconds against 0.05 here, so LoadLevel may run
  // before the player is assigned; the sound calls therefore test for it.
  StartRoutine(AssignAudioManager());
  co_await engine::Seconds(0.05f);
  engine::Time::SetTargetFrameRate(1000);
  HideBanner();
  ResetLevelsOrder();
  TutorialCheck();
  LoadLevel();
  HoldFrames(false);
}

engine::Routine OneLineManager::AssignAudioManager() {
  co_await engine::Seconds(0.1f);
  // The copy this scene brought may have given way to the player that outlives scene loads.
  bool discarded = sounds && OneLineAudio::inst && sounds.get() != OneLineAudio::inst.get();
  if (!sounds || discarded) {
    sounds = app()->FindObjectOfType<OneLineAudio>();
    engine::Debug::Log("Audio Source Assign");
    if (sounds) sounds->PlayStartGame();
  }
}

// Puts the catalogue into the delivered order. All checks come before the first write, so a
// refused order leaves the authored one whole. A list whose length differs from the catalogue's is
// ignored without a message.
void OneLineManager::ResetLevelsOrder() {
  auto* remote = FirebaseManager::Instance.get();
  if (!remote || !remote->levelList) return;
  const auto& order = remote->levelList->Levels;
  if (order.empty() || order.size() != levelInfos.size()) return;
  // An out-of-range position would name no level: keep the authored order rather than guess.
  for (int32_t p : order)
    if (p < 0 || size_t(p) >= levelInfos.size()) {
      engine::Debug::LogError("remote level order: position " + std::to_string(p) + " is outside the catalogue of " +
                              std::to_string(levelInfos.size()) + " levels; the authored order stays");
      return;
    }
  // A repeat plays a level twice; an order that lists one figure again and again would make most
  // of the game that one figure, so it is refused as a whole.
  std::vector<int> listed(levelInfos.size(), 0);
  for (int32_t p : order)
    if (++listed[size_t(p)] > kMaxOrderRepeats) {
      engine::Debug::LogError("remote level order: position " + std::to_string(p) + " is listed more than " +
                              std::to_string(kMaxOrderRepeats) + " times; the authored order stays");
      return;
    }
  // The copy is needed because entries are overwritten while others are still to be read. With
  // order [1, 0], working in place would put entry 1 in both positions.
  levelsTemp = levelInfos;
  for (size_t i = 0; i < order.size(); ++i) levelInfos[i] = levelsTemp[size_t(order[i])];
}

void OneLineManager::TutorialCheck() {
  if (Preferences::FirstTimeTutorial() == 0) {
    SetActive(howToPlayPanel, true);
    // Stored as soon as the panel is shown, so it opens by itself once; StartLevelTimer also waits
    // for this value.
    Preferences::SetFirstTimeTutorial(1);
  }
}

void OneLineManager::HowToPlayState(bool state) { SetActive(howToPlayPanel, state); }

// Gives the share of the way from the previous hard level to the next one. With hard levels at 4
// and 9, position 6 gives (6 - 4) / (9 - 4) = 0.4. A hard level itself gives 1, and before the
// first hard level the count starts at position 0. With no hard level ahead the result is 0.
float OneLineManager::ProgressFill(int s) const {
  const int n = int(levelInfos.size());
  if (s < 0 || s >= n) return 0;
  if (levelInfos[size_t(s)].isHardLevel) return 1;
  int b = 0;
  for (int i = s - 1; i >= 0; --i)
    if (levelInfos[size_t(i)].isHardLevel) {
      b = i;
      break;
    }
  int q = -1;
  for (int i = s + 1; i < n; ++i)
    if (levelInfos[size_t(i)].isHardLevel) {
      q = i;
      break;
    }
  if (q < 0) return 0;
  return std::clamp(float(s - b) / float(q - b), 0.0f, 1.0f);
}

void OneLineManager::LoadLevel() {
  const int n = int(levelInfos.size());
  int s = Preferences::Level();
  if (s < 0) {
    // No position comes before the first; storing 0 makes this the only such line.
    engine::Debug::LogWarning("stored level position " + std::to_string(s) + " is below 0; playing from position 0");
    Preferences::SetLevel(0);
    s = 0;
  }
  // Past the end a level is drawn at random and the stored position stays as it is. An empty
  // catalogue also comes here, since 0 > -1, and leaves at the index check below with -1.
  if (s > n - 1) {
    levelIndex = CheckForHardLevel();
    SetActive(progressionObject, false);
  } else {
    levelIndex = s;
    Static::LevelStart(s + 1);
    if (fillerImg) fillerImg->fillAmount = ProgressFill(s);
  }
  if (levelIndex < 0 || levelIndex >= n) return;  // CheckForHardLevel has said why

  const LevelInfo& info = levelInfos[size_t(levelIndex)];
  GameObject* root = nullptr;
  if (info.level) {
    // The template keeps its authored position.
    engine::App::BuildScope scope(*app());
    root = info.level(*app());
  }
  // Null when the entry has no template or its root carries no figure. The rest of the setup still
  // runs, so later users of the figure test it first.
  level = root ? root->GetComponent<OneLineLevel>() : nullptr;
  if (!level) engine::Debug::LogError("catalogue entry " + std::to_string(levelIndex) + ": its template has no figure");

  if (info.isHardLevel) {
    SetActive(hardLevelAnimation, true);
    if (GadsmeAdsManager* placement = GadsmeAdsManager::intance.get()) placement->HideGadsMeAd();
    // The music waits 3 seconds on a hard level, whose animation has just been switched on.
    Invoke("PlayBGM", 3);
  } else {
    PlayBGM();
  }
  if (levelText) levelText->text = "Level " + std::to_string(Preferences::LevelNumber());
  if (drawPart) ApplyStartColor(*drawPart, info.drawLineColor);
  if (FirebaseManager::Lvlprogress == 1) SetActive(progressionObject, true);
}

// Draws a level from position 14 on. One hard level may be drawn; after it, hard ones are passed
// over until an ordinary one has been returned.
int OneLineManager::CheckForHardLevel() {
  const int n = int(levelInfos.size());
  bool anyOrdinary = false;
  for (int i = 14; i < n; ++i) anyOrdinary = anyOrdinary || !levelInfos[size_t(i)].isHardLevel;
  // Makes sure the loop below can end: when a hard level has been played and no ordinary one
  // exists, every draw would be rejected. With no hard level played yet, the first draw is
  // accepted whatever it is.
  if (n <= 14 || (hardLevelPlayed && !anyOrdinary)) {
    engine::Debug::LogError("level catalogue of " + std::to_string(n) +
                            " entries has no ordinary level from position 14 on to play past its end");
    return -1;
  }
  for (;;) {
    // The result indexes the catalogue, so this relies on the upper bound being left out of the
    // range.
    int a = engine::Random::Range(14, n);
    levelIndex = a;
    if (!levelInfos[size_t(a)].isHardLevel) {
      hardLevelPlayed = false;
      return a;
    }
    if (hardLevelPlayed) continue;
    hardLevelPlayed = true;
    return a;
  }
}

void OneLineManager::PlayBGM() {
  // The index is checked again because it can be -1 and because this may run from a delayed call.
  bool hard = levelIndex >= 0 && size_t(levelIndex) < levelInfos.size() && levelInfos[size_t(levelIndex)].isHardLevel;
  if (!hard && sounds) sounds->PlayStartGame();
  engine::Debug::Log("Chalya Sound manager");
  if (sounds) sounds->PlayBGM();
}

// Input on the board is meant to wait for this: a full-screen ad or a listed object that is active
// in the scene gives false, and empty references in the list are skipped.
bool OneLineManager::IsPlayable() const {
  if (sdk::AdStage::FullScreenShowing()) return false;
  for (const auto& go : objectsToCheck)
    if (go && go->activeInHierarchy()) return false;
  return true;
}

void OneLineManager::HideBanner() {
  if (BigBanner* big = BigBanner::instance.get()) big->bannerBigBannerHide();
}

void OneLineManager::ShowBanner() {
  if (BigBanner* big = BigBanner::instance.get()) big->bannerBigBannerShow();
}

// ---- End of level

void OneLineManager::OnCompleted() {
  if (sounds) sounds->StopSound();
  // Set before the sequence starts, so a timeout that arrives before the complete panel is up does
  // not show the failure panel.
  completeLvl = true;
  SetActive(bottomBtns, false);
  ShowAPText();
  if (sounds) sounds->PlaySoundClip(sounds->win, false, true);
  Vibrate(200);
  StartRoutine(Complete());
}

void OneLineManager::CompletePanel() { StartRoutine(Complete()); }

// Counted from the call, the zoom starts at 0.3 seconds, the confetti at 0.9 and the panel appears
// at 1.9.
engine::Routine OneLineManager::Complete() {
  co_await engine::Seconds(0.3f);

  engine::Camera* cam = shaker ? shaker->gameObject()->GetComponent<engine::Camera>() : nullptr;
  // With reduced motion the camera holds still; the sequence keeps its times.
  if (cam && Preferences::ReducedMotion() != 1) {
    // Both sizes are read before the tween begins, so the way back leads to the figure's size and
    // not to a half-zoomed one. Without a figure both equal the current size and nothing moves.
    float size = level ? level->cameraSize : cam->orthographicSize;
    float zoomed = level ? level->cameraSizeComp : cam->orthographicSize;
    // The callback runs later, when the camera may be gone, so it holds a reference it can test
    // instead of the bare pointer.
    engine::Ref<engine::Camera> camRef(cam);
    engine::OrthoSizeTo(cam, zoomed, 0.3f).OnComplete([camRef, size] {
      if (camRef) engine::OrthoSizeTo(camRef.get(), size, 0.3f);
    });
  }
  SetActive(uiPanel, false);
  co_await engine::Seconds(0.6f);

  Confetti();
  if (sounds) sounds->PlaySoundClip(sounds->conffetiComp, false, true);
  co_await engine::Seconds(1.0f);

  SetActive(tick, false);
  // Level + 1 >= AdLevel rather than Level >= AdLevel - 1: no remote value can overflow it.
  if (int64_t(Preferences::Level()) + 1 >= FirebaseManager::AdLevel) {
    // The first completion that reaches the ad level stores the flag and opens the R_Manager
    // object; later ones show an interstitial instead. With an ad level of 5, stored position 4 is
    // the first to qualify.
    if (Prefs::GetInt(StoredKeys::RateGame) != 0) {
      Interstitial();
    } else {
      Prefs::SetInt(StoredKeys::RateGame, 1);
      HideBanner();
      if (R_Manager) R_Manager->gameObject()->SetActive(true);
    }
  }
  SetActive(completePanel, true);
  SetActive(lvlFail, false);
  ShowBanner();
  co_await engine::NextFrame();
}

void OneLineManager::Confetti() {
  for (const auto& ps : completeParts)
    if (ps) ps->gameObject()->SetActive(true);
}

void OneLineManager::ShowAPText() {
  if (!APText) return;
  // Without sprites to choose from, the object is still shown with the image it already has.
  if (!APTextSprite.empty()) {
    const auto& sprite = APTextSprite[size_t(engine::Random::Range(0, int(APTextSprite.size())))];
    if (auto* image = APText->GetComponent<engine::Image>()) {
      image->sprite = sprite;
      image->SetNativeSize();
    }
  }
  APText->SetActive(true);
}

// Counters kept in the store stop at the largest value instead of wrapping to negative.
static int Saturated(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

// The position stops at the catalogue's size, which LoadLevel takes as past the end, while the
// level number goes on counting. With 20 levels, position 19 becomes 20 and then stays. The
// completion is reported before the position moves, so it carries the finished level's number
// counted from 1.
void OneLineManager::LevelUpdate() {
  const int n = int(levelInfos.size());
  if (Preferences::Level() < n) {
    Static::LevelComplete(Preferences::Level() + 1);
    Preferences::SetLevel(Preferences::Level() + 1);
  }
  Preferences::SetLevelNumber(Saturated(Preferences::LevelNumber()));
  Prefs::SetInt(StoredKeys::LevelProgress, Saturated(Prefs::GetInt(StoredKeys::LevelProgress)));
}

void OneLineManager::Replay() {
  if (sounds) sounds->PlayOneShotSoundClip(sounds->click);
  app()->LoadScene(app()->activeSceneIndex());
}

void OneLineManager::Next() {
  // The inner max keeps the upper bound from falling below the lower one when the catalogue is
  // empty, which std::clamp does not allow.
  levelIndex = std::clamp(levelIndex + 1, 0, std::max(0, int(levelInfos.size()) - 1));
  Replay();
}

void OneLineManager::Previous() {
  levelIndex = std::clamp(levelIndex - 1, 0, std::max(0, int(levelInfos.size()) - 1));
  Replay();
}

void OneLineManager::Interstitial() {
  if (AdsTimerAllGames* timer = AdsTimerAllGames::instance.get()) timer->ShowInterstitialAd();
}

void OneLineManager::OnFailed(bool state) { SetActive(cross, state); }

// Pauses the figure's updating for 0.1 seconds; LevelReset, called by name, turns it on again.
void OneLineManager::ResetLevelUpdate() {
  if (level) level->isUpdating = false;
  Invoke("LevelReset", 0.1f);
}

void OneLineManager::LevelReset() {
  if (level) level->isUpdating = true;
}

void OneLineManager::Vibrate(int64_t milliseconds) { Vibration::Vibrate(milliseconds); }

// ---- Timed levels

void OneLineManager::PlayTimer() {
  isLvlTimer = true;
  // An index of -1 becomes a huge unsigned number, fails the comparison and gives a limit of 0, so
  // no separate test for negative values is needed.
  float limit = size_t(levelIndex) < levelInfos.size() ? levelInfos[size_t(levelIndex)].lvlTime : 0;
  StartRoutine(Timer(limit));
}

// A timer routine already running is left to end by itself.
void OneLineManager::StopTimer() { isLvlTimer = false; }

void OneLineManager::CheckTimerFirstTime() {}

void OneLineManager::StartLevelTimer() {
  if (Preferences::FirstTimeTutorial() != 1) return;
  SetActive(lvlTimerObj, true);
  isLvlTimer = true;
  float limit = size_t(levelIndex) < levelInfos.size() ? levelInfos[size_t(levelIndex)].lvlTime : 0;
  StartRoutine(Timer(limit));
}

// Does nothing while time remains or once the level is complete, so a late timeout cannot replace
// a win.
void OneLineManager::LevelTimeOut(float remaining) {
  if (remaining > 0) return;
  if ((completePanel && completePanel->activeSelf()) || completeLvl) return;
  if (sounds) sounds->StopSound();
  SetActive(lvlFail, true);
  if (sounds) sounds->PlaySoundClip(sounds->failTimer, false, true);
  ShowBanner();
}

// No countdown runs: the routine only spans one second.
engine::Routine OneLineManager::Timer(float /*seconds*/) { co_await engine::Seconds(1); }

// ---- Hint and skip

void OneLineManager::CallHint() {
  // The reward can arrive after this scene has been replaced, so the callback tests a reference
  // before using the manager.
  engine::Ref<OneLineManager> self(this);
  WatchRewardedVideo([self] {
    if (self) self->HintReward();
  });
}

void OneLineManager::CallSkip() {
  engine::Ref<OneLineManager> self(this);
  WatchRewardedVideo([self] {
    if (self) self->SkipReward();
  });
}

void OneLineManager::WatchRewardedVideo(Rewarded reward) {
  // Without the mediation client no reward can arrive: it holds the one pending callback.
  AdsManager* mediation = AdsManager::instance.get();
  if (!mediation) return;
  // Stored before the video is requested, so it is in place when the reward arrives. It replaces a
  // callback still pending, and the direct route below depends on it being stored here too.
  mediation->_rewarded = std::move(reward);
  if (Prefs::GetInt("MaxAdStop") != 0) {
    if (Admob* direct = Admob::_instance.get()) direct->ShowRewardAd();
  } else {
    mediation->ShowRewardedAd();
  }
}

void OneLineManager::HintReward() {
  if (level) level->HintState(true);
  if (sounds) sounds->PlayOneShotSoundClip(sounds->click);
  Static::LevelHint(levelIndex + 1);
}

void OneLineManager::SkipReward() {
  // The new position must be stored before Replay reloads the scene. LevelUpdate leaves the
  // current index alone, so the skip is still reported for the level being left.
  LevelUpdate();
  Static::LevelSkip(levelIndex + 1);
  Replay();
}

// ---- Settings

void OneLineManager::SettingsState(bool state) {
  SetActive(settingPanel, state);
  if (sounds) sounds->PlayOneShotSoundClip(sounds->click);
  StopTimer();
}

}  // namespace game
