#include "ads/AdCaller.hpp"

#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "engine/Prefs.hpp"

namespace game {

engine::Ref<AdCaller> AdCaller::_inst;

void AdCaller::Awake() {
  if (!_inst) _inst = this;
}

void AdCaller::ShowInterstitial() {
  try {
    if (engine::Prefs::GetInt("MaxAdStop") == 1)
      Admob::Live().ShowInterstialAd();
    else
      AdsManager::Live().ShowInterstitial();
  } catch (...) {
    // An absent client or a failing SDK never stops the game.
  }
}

}  // namespace game
