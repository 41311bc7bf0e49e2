#pragma once
#include <filesystem>
#include <string>

#include "engine/Expected.hpp"
#include "engine/Json.hpp"
#include "sdk/AdBehaviour.hpp"

namespace oneline {

// The "ads" object of settings.json (or the file given with --ads): the ad networks' key and unit ids,
// where the countdown panel is authored, and how the stand-in networks behave. Keys and unit ids are
// made-up ids of our own by default and are never written to the log.
struct AdSettings {
  bool countdownPanel = false;
  sdk::AdBehaviour behaviour;

  std::string mediationKey = "oneline-test-mediation-key";
  std::string mediationInterstitial = "oneline-test/mediation/interstitial";
  std::string mediationRewarded = "oneline-test/mediation/rewarded";
  std::string mediationBanner = "oneline-test/mediation/banner";
  std::string mediationMrec = "oneline-test/mediation/mrec";

  bool isTestIdOn = true;
  struct DirectUnits {
    std::string banner, interstitial, rewarded, bigBanner;
  };
  DirectUnits directTest{"oneline-test/direct/banner", "oneline-test/direct/interstitial",
                         "oneline-test/direct/rewarded", "oneline-test/direct/banner"};
  DirectUnits directProduction = directTest;
  // The app-open unit has no test switch: one id for both.
  std::string appOpenId = "oneline-test/direct/app-open";
  std::string placementId = "oneline-test/ingame/billboard";
};

// `source` names the file in every error, with the path of the bad value ("ads.direct.rewarded.fill").
engine::Expected<AdSettings> ParseAdSettings(const engine::Json& ads, const std::string& source);
engine::Expected<AdSettings> LoadAdSettings(const std::filesystem::path& path);

}  // namespace oneline
