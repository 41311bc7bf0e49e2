/*
 * Writes each analytics call to the event log as one entry at the moment of the call, with no
 * buffer in between. The Name overloads turn the enums into the texts that appear in those
 * entries. State remembers whether Initialize has run and which ad stage the impression listener
 * was added for. The report methods do not check the first of these, so they also log before
 * Initialize.
 */
#include "sdk/game_analytics/GameEvents.hpp"

#include "sdk/AdStage.hpp"
#include "sdk/StandIns.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"

#include "engine/Json.hpp"
#include "sdk/EventLog.hpp"

namespace sdk {
namespace {
struct State {
  bool initialized = false;
  // Stands for the app whose mediation network is being listened to; a different stage means that
  // a new subscription is needed.
  engine::Ref<AdStage> subscribedOn;
};
State& S() { return StandIns::Current().Of<State>(); }
bool& Initialized() { return S().initialized; }
}  // namespace

void GameEvents::Initialize() {
  if (Initialized()) return;
  Initialized() = true;
  EventLog::Append(kSdkName, "initialize", engine::Json::object());
}

bool GameEvents::initialized() { return Initialized(); }

void GameEvents::ReportProgression(ProgressionStatus status, const std::string& progression01) {
  EventLog::Append(kSdkName, "progression", {{"status", Name(status)}, {"progression01", progression01}});
}

void GameEvents::ReportDesign(const std::string& eventId) {
  EventLog::Append(kSdkName, "design", {{"eventId", eventId}});
}

void GameEvents::ReportAd(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) {
  EventLog::Append(
      kSdkName, "ad",
      {{"action", Name(action)}, {"adType", Name(type)}, {"adSdkName", adSdkName}, {"adPlacement", adPlacement}});
}

// The returned text goes into the log as it stands, so changing it changes the logged data. Each
// enumerator has its case here and in the two overloads below; "Undefined" is left for values
// outside the enum, or for an enumerator added without a case.
const char* GameEvents::Name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Undefined";
}

const char* GameEvents::Name(AdAction action) {
  switch (action) {
    case AdAction::Clicked:
      return "Clicked";
    case AdAction::Show:
      return "Show";
    case AdAction::FailedShow:
      return "FailedShow";
    case AdAction::RewardReceived:
      return "RewardReceived";
    case AdAction::Request:
      return "Request";
    case AdAction::Loaded:
      return "Loaded";
  }
  return "Undefined";
}

const char* GameEvents::Name(AdType type) {
  switch (type) {
    case AdType::Video:
      return "Video";
    case AdType::RewardedVideo:
      return "RewardedVideo";
    case AdType::Playable:
      return "Playable";
    case AdType::Interstitial:
      return "Interstitial";
    case AdType::OfferWall:
      return "OfferWall";
    case AdType::Banner:
      return "Banner";
  }
  return "Undefined";
}

void GameEvents::SubscribeMediationImpressions() {
  engine::Ref<AdStage>& subscribedOn = S().subscribedOn;
  AdStage& stage = AdStage::Get();
  // Mediation listeners belong to the running app, so a plain "done" flag would leave a second app
  // without a subscription. Without this check, two calls on one stage would add two listeners and
  // log each paid impression twice.
  if (subscribedOn.get() == &stage) return;
  subscribedOn = &stage;
  MediationAds::ImpressionReports().Add([](const MediationAdInfo& info) {
    // The revenue is passed on as the number the network reported, in US dollars, without rounding
    // or conversion.
    EventLog::Append(kSdkName, "impression",
                     {{"adFormat", info.adFormat},
                      {"adUnit", info.adUnitIdentifier},
                      {"network", info.networkName},
                      {"revenue", info.revenue}});
  });
}

}  // namespace sdk
