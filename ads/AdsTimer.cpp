/*
 * Counts down in one-second routines, then announces and requests an interstitial before starting
 * over. Each tick ends by launching a fresh routine, and timeInSec carries the remaining time from
 * one to the next. The interval is read from FirebaseManager at every restart, so a changed value
 * applies from the next round.
 */
#include "ads/AdsTimer.hpp"

#include "ads/AdsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/UI.hpp"
#include "services/FirebaseManager.hpp"

namespace game {

engine::Ref<AdsTimer> AdsTimer::instance;
bool AdsTimer::timeCompleted = false;

void AdsTimer::Start() {
  instance = this;
  timeInSec = int32_t(FirebaseManager::AdTimer);
  StartRoutine(CountDownForAds());
}

void AdsTimer::SetMessage(const char* text) {
  engine::GameObject* panel = AdTimerPanel.get();
  // Without a panel or a child the message is dropped and the countdown goes on.
  if (!panel || panel->transform()->childCount() == 0) return;
  if (auto* label = panel->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()) label->text = text;
}

// The countdown starts itself again as a fresh routine, each second and after each interstitial.
void AdsTimer::RestartCountDown() { StartRoutine(CountDownForAds()); }

engine::Routine AdsTimer::CountDownForAds() {
  co_await engine::Seconds(1);
  timeInSec -= 1;
  // With 20 seconds, nineteen ticks restart the routine; the twentieth reaches 0 and announces, so
  // the request comes after about 23 seconds.
  if (timeInSec >= 1) {
    RestartCountDown();
    co_return;
  }
  timeCompleted = true;
  engine::Debug::Log("show interstitial");
  if (AdTimerPanel) AdTimerPanel->SetActive(true);
  SetMessage("Ad in 3");
  co_await engine::Seconds(1);
  SetMessage("Ad in 2");
  co_await engine::Seconds(1);
  SetMessage("Ad in 1");
  co_await engine::Seconds(1);
  if (AdTimerPanel) AdTimerPanel->SetActive(false);
  try {
    AdsManager::Live().ShowInterstitial();
  } catch (...) {
    // An absent client or a failing SDK never stops the countdown.
  }
  timeInSec = int32_t(FirebaseManager::AdTimer);
  timeCompleted = false;
  RestartCountDown();
}

bool AdsTimer::CheckForTimeCompletion() {
  if (!timeCompleted) return false;
  timeInSec = int32_t(FirebaseManager::AdTimer);
  timeCompleted = false;
  StartRoutine(CountDownForAds());
  return true;
}

}  // namespace game
