#pragma once
#include <array>
#include <string>

namespace sdk {

// The ad formats the two ad-network stand-ins serve: the first four on both, the app-open ad on the
// direct network only.
enum class AdKind { Interstitial, Rewarded, Banner, MediumRectangle, AppOpen };
inline constexpr std::array<AdKind, 4> kAdKinds{AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner,
                                                AdKind::MediumRectangle};
// "interstitial", "rewarded", "banner", "mrec", "appOpen": the names in settings and in the headless state.
const char* AdKindName(AdKind kind);

// How one format of one stand-in network behaves.
struct FormatBehaviour {
  double fill = 1;           // chance that a load fills: 1 always, 0 never, between: drawn from engine::Random
  float loadDelay = 0.5f;    // seconds from the load request to its result
  std::string loadError;     // non-empty: every load fails with this message
  std::string displayError;  // non-empty: every show fails with this message
  double paidValue = 0;      // paid per impression, in units of `currency`
  std::string currency = "USD";
};

struct NetworkBehaviour {
  std::string name;     // the network name the ads report
  float initDelay = 1;  // seconds from the initialise request to its completion
  std::array<FormatBehaviour, 5> formats{};
  FormatBehaviour& format(AdKind kind) { return formats[size_t(kind)]; }
  const FormatBehaviour& format(AdKind kind) const { return formats[size_t(kind)]; }
};

// How the in-game placement stand-in behaves.
struct InGameBehaviour {
  float initDelay = 1;  // seconds from the initialise request to its completion
};

// Behaviour of both stand-in networks and the in-game placement; the scenes set it from settings.json ("ads") or --ads
// FILE.
struct AdBehaviour {
  NetworkBehaviour mediation = Defaults("Test Exchange", 0.002);
  NetworkBehaviour direct = Defaults("Test Direct Ads", 0.0025);
  InGameBehaviour inGame;

  static NetworkBehaviour Defaults(std::string name, double paid);
  static void Use(AdBehaviour behaviour);
  static const AdBehaviour& Current();
};

// Whether one load of `format` fills; draws from the seeded generator only for a rate strictly between 0 and 1.
bool DrawFill(const FormatBehaviour& format);

}  // namespace sdk
