#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/LocalClock.hpp"
#include "engine/Routine.hpp"
#include "engine/Screen.hpp"
#include "sdk/ads_direct/DirectAds.hpp"

namespace game {

// The app-open ad of the direct network: one kept loaded, shown at launch (never at the very first
// one) and on every return to the app, but not right after another full-screen ad and never once it is
// four hours old. While it shows, the mediation banner and the in-game placement are hidden. It sits
// on the direct client's object, which starts it once the network is initialised.
class AppOpen_Code : public engine::Component {
 public:
  static constexpr const char* kTestAppOpenId = "oneline-test/direct/app-open";

  bool APPopendelay = false;  // true: returns to the app never show an ad (the launch routine still may)
  std::shared_ptr<sdk::DirectFullScreen> _ad;
  bool isShowingAd = false;
  std::string AppOpenId = kTestAppOpenId;
  engine::ScreenOrientation screenOrientation = engine::ScreenOrientation::Portrait;
  std::chrono::system_clock::duration TIMEOUT = std::chrono::hours(4);
  engine::LocalClock::TimePoint _expireTime{};

  // The launch routine: 0.5 s, a load, 3 s, then a show unless this is the first launch.
  engine::Routine LoadAndCallFirstAd();
  void CallingAppOpen();
  void LoadOpenApp();
  void ShowAppOpenAdIfAvailable();
  // True while the kept ad is still usable (present and not past its expiry), despite the name.
  bool IsAppOpenAdTimedOut() const;
  void RegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad);
  void paidEvent(int64_t value);

  // Only the return to the app matters.
  void OnPause(bool paused) override;

 private:
  static bool AdsStop();
};

}  // namespace game
