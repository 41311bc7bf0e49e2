/*
 * Start connects the button to WatchRewardedVideo, which leaves VideoWatches with AdsManager as
 * the reward and then asks one network for a video. The stored MaxAdStop picks it: 0 means
 * mediation, another value the direct network.
 */
#include "ads/RewardedVideoAdCaller.hpp"

#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "engine/GameObject.hpp"
#include "engine/Prefs.hpp"
#include "engine/UI.hpp"
#include "services/AMAnalytics.hpp"

namespace game {

void RewardedVideoAdCaller::Start() {
  const std::string& key = gameObject()->name;
  // With the unlock stored or AdsStop at 1 no listener is added; a button that is not a lock then
  // stays visible.
  if (engine::Prefs::GetInt(key) != 1 && engine::Prefs::GetInt("AdsStop") != 1) {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
      engine::Ref<RewardedVideoAdCaller> self(this);
      button->onClick.AddListener([self] {
        if (self) self->WatchRewardedVideo();
      });
    }
  } else if (isUnlock) {
    gameObject()->SetActive(false);
  }
}

void RewardedVideoAdCaller::WatchRewardedVideo() {
  AdsManager* mediation = AdsManager::instance.get();
  if (!mediation) return;  // it holds the reward
  engine::Ref<RewardedVideoAdCaller> self(this);
  // Set before the video is requested; it replaces the previous callback, so the reward goes to
  // the button clicked last.
  mediation->_rewarded = [self] {
    if (self) self->VideoWatches();
  };
  if (engine::Prefs::GetInt("MaxAdStop") != 0) {
    if (Admob* direct = Admob::_instance.get()) direct->ShowRewardAd();
  } else {
    mediation->ShowRewardedAd();
  }
}

void RewardedVideoAdCaller::VideoWatches() {
  if (!isUnlock) return;
  const std::string name = gameObject()->name;
  engine::Prefs::SetInt(name, 1);
  if (AMAnalytics* metrics = AMAnalytics::inst.get()) metrics->ReportEvent("Rewarded", name);
  gameObject()->SetActive(false);
}

}  // namespace game
