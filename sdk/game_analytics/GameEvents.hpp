#pragma once
#include <string>

namespace sdk {

// Stand-in for the game-analytics SDK. Every event is delivered at once to events.jsonl:
//   progression: {"sdk":"game_analytics","event":"progression","params":{"status":"Start","progression01":"Level 1"}}
//   design:      {"sdk":"game_analytics","event":"design","params":{"eventId":"LevelReward:LevelHint:3"}}
//   ad:          {"sdk":"game_analytics","event":"ad","params":{"action":"Show","adType":"Interstitial",
//                 "adSdkName":"MAX","adPlacement":"Intersitial"}}
class GameEvents {
 public:
  GameEvents() = delete;

  static constexpr const char* kSdkName = "game_analytics";

  enum class ProgressionStatus { Start, Complete, Fail };
  enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
  enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

  // Once per run; later calls are ignored.
  static void Initialize();
  static bool initialized();

  static void ReportProgression(ProgressionStatus status, const std::string& progression01);
  static void ReportDesign(const std::string& eventId);
  static void ReportAd(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement);

  // Subscribes to the mediation network's impression-level revenue: each paid impression becomes
  //   {"sdk":"game_analytics","event":"impression","params":{"adFormat":..,"adUnit":..,"network":..,"revenue":..}}
  // One subscription per running app; later calls are ignored.
  static void SubscribeMediationImpressions();

  static const char* Name(ProgressionStatus status);
  static const char* Name(AdAction action);
  static const char* Name(AdType type);
};

}  // namespace sdk
