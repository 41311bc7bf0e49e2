/*
 * Writes the ad switches from the device's memory size before settling which instance survives, so
 * even a duplicate applies the gate.
 */
#include "ads/AdsIds.hpp"

#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Prefs.hpp"

namespace game {

engine::Ref<AdsIds> AdsIds::instance;

void AdsIds::ApplyMemoryGate(int megabytes) {
  // 2048 MB sets only "MaxAdStop"; 1024 MB sets both.
  if (megabytes <= kDirectOffAtOrBelowMb) engine::Prefs::SetInt("AdsStop", 1);
  if (megabytes <= kMediationOffAtOrBelowMb) engine::Prefs::SetInt("MaxAdStop", 1);
}

void AdsIds::Awake() {
  ApplyMemoryGate(engine::SystemInfo::systemMemorySize());
  if (!instance) {
    instance = this;
    app()->KeepAcrossSceneLoads(gameObject());
  } else {
    app()->Destroy(gameObject());
  }
}

}  // namespace game
