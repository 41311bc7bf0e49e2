#pragma once
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "sdk/AdBehaviour.hpp"
#include "sdk/AdStage.hpp"

namespace sdk {

// What the mediation network tells about one ad.
struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // AdKindName of the format
  std::string networkName;
  double revenue = 0;  // US dollars
};

struct MediationError {
  int code = 0;
  std::string message;
};

// The per-format events; every one is delivered from the frame loop.
struct MediationEvents {
  AdListeners<const std::string&, const MediationAdInfo&> loaded;
  AdListeners<const std::string&, const MediationError&> loadFailed;
  AdListeners<const std::string&, const MediationError&, const MediationAdInfo&> displayFailed;
  AdListeners<const std::string&, const MediationAdInfo&> hidden;
  AdListeners<const std::string&, const MediationAdInfo&> rewardReceived;
  AdListeners<const std::string&, const MediationAdInfo&> revenuePaid;
};

// Stand-in for the ad-mediation SDK: an app key, initialisation with an initialised event, interstitial
// and rewarded loads with a readiness query and a show, one banner and one medium rectangle, a mute
// switch. Behaviour comes from AdBehaviour::Current().mediation. The key is kept, never logged.
// State belongs to the running app: a new app starts the network afresh.
class MediationAds {
 public:
  MediationAds() = delete;

  static void SetKey(const std::string& key);
  // Whether the player consented to personalised ads; without it the network serves non-personalised
  // ones, and the log lines of the start and of every show say which.
  static void SetHasUserConsent(bool consent);
  static bool hasUserConsent();
  static bool hasKey();
  // Initialises after the configured delay; the initialised event follows. Later calls do nothing.
  static void Initialise();
  static bool IsInitialised();
  static AdListeners<>& Initialised();

  static MediationEvents& Events(AdKind kind);
  // Interstitial and rewarded: one load at a time per unit; a loaded ad stays until shown.
  static void Load(AdKind kind, const std::string& unit);
  static bool IsReady(AdKind kind, const std::string& unit);
  static void Show(AdKind kind, const std::string& unit, const std::string& placement = {},
                   const std::string& customData = {});

  // Banner and medium rectangle: created once per unit (a second create moves it), loaded at once,
  // hidden until shown.
  static void CreateView(AdKind kind, const std::string& unit, AdPlace place, engine::Color background = {});
  static void ShowView(AdKind kind, const std::string& unit);
  static void HideView(AdKind kind, const std::string& unit);
  static bool ViewLoaded(AdKind kind, const std::string& unit);
  static bool ViewVisible(AdKind kind, const std::string& unit);

  static void SetMuted(bool muted);
  static bool muted();

  // Impression-level revenue for other SDKs (the game-analytics SDK subscribes here).
  static AdListeners<const MediationAdInfo&>& ImpressionReports();

  // What the network holds now: the format names with a loaded ad.
  static std::vector<std::string> LoadedFormats();
  // Every load request since the network started, in order: format name and unit (tests).
  static const std::vector<std::pair<std::string, std::string>>& LoadRequests();
  // The mute switch as it stood at each load request (tests).
  static const std::vector<bool>& MutedAtLoads();
};

}  // namespace sdk
