/*
 * Enforces a minimum pause between interstitials across scenes. Update counts timeLeft down and,
 * at zero, raises isShowAd and stops; ShowInterstitialAd does nothing until then, and a successful
 * pass starts the next pause.
 */
#include "ads/AdsTimerAllGames.hpp"

#include "ads/AdsManager.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "flow/Preferences.hpp"
#include "services/FirebaseManager.hpp"

namespace game {

engine::Ref<AdsTimerAllGames> AdsTimerAllGames::instance;
float AdsTimerAllGames::timeLeft = 10;

float AdsTimerAllGames::PauseFor(int level) {
  // Level 20 still uses InGameAdTimer; level 21 is the first to use InGameAdTimer2.
  return float(level > 20 ? FirebaseManager::InGameAdTimer2 : FirebaseManager::InGameAdTimer);
}

void AdsTimerAllGames::Awake() {
  if (!instance) {
    instance = this;
    app()->KeepAcrossSceneLoads(gameObject());
  } else {
    app()->Destroy(gameObject());
  }
}

void AdsTimerAllGames::Start() {
  if (Preferences::LevelNumber() > 20) {
    timeLeft = float(FirebaseManager::InGameAdTimer2);
    engine::Debug::LogError("Timer2 is Active");
  } else {
    timeLeft = float(FirebaseManager::InGameAdTimer);
  }
}

void AdsTimerAllGames::Update() {
  if (!TimerOn) return;
  timeLeft -= engine::Time::deltaTime();
  if (timeLeft <= 0) {
    timeLeft = 0;
    isShowAd = true;
    // The clock stays stopped at zero until an ad is requested or resetTimer runs, so waiting time
    // does not accumulate.
    TimerOn = false;
  }
}

void AdsTimerAllGames::ShowInterstitialAd() {
  if (!isShowAd) return;
  // The permit is spent and the pause restarted before the request, so a failed request also waits
  // a full pause.
  isShowAd = false;
  // The stored position decides here; the start of the scene and resetTimer go by the level number.
  timeLeft = PauseFor(Preferences::Level());
  TimerOn = true;
  try {
    AdsManager::Live().ShowInterstitial();
  } catch (...) {
    // An absent client or a failing SDK never stops the game.
  }
}

void AdsTimerAllGames::resetTimer() {
  isShowAd = false;
  timeLeft = PauseFor(Preferences::LevelNumber());
  TimerOn = true;
  engine::Transform* t = transform();
  if (t && t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
}

}  // namespace game
