#include "ads/AdsIds.hpp"

#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace game {

engine::Ref<AdsIds> AdsIds::instance;

void AdsIds::ApplyMemoryGate(int megabytes) {
  // The gates are written for good, so an unknown size (a browser that does not tell) must not read
  // as a tiny device.
  if (megabytes <= 0) {
    engine::Debug::Log("AdsIds: the device's memory size is unknown; the memory gate is not applied");
    return;
  }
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
