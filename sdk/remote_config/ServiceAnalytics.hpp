#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// One event parameter of the service's analytics.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

enum class ConsentKind { AnalyticsStorage, AdStorage, AdUserData, AdPersonalisation };
enum class ConsentChoice { Granted, Denied };

// Stand-in for the analytics half of the remote-configuration and analytics service. Everything it is
// told becomes one line of events.jsonl with "sdk":"analytics":
//   collection switch: {"event":"collection","params":{"enabled":true}}
//   user property:     {"event":"userProperty","params":{"name":"signUpMethod","value":"Google"}}
//   event:             {"event":"<name>","params":{"<parameter>":"<value>"}}   (params {} without one)
//   consent, one line per setting:
//                      {"event":"consent","params":{"status":"granted","type":"adStorage"}}
// Events are dropped while collection is off; the service starts with collection on. Where its
// dependencies are unavailable (RemoteConfigSetup::dependenciesAvailable false) nothing is written.
class ServiceAnalytics {
 public:
  ServiceAnalytics() = delete;

  static constexpr const char* kSdkName = "analytics";
  // The service's standard property for how the player signed up.
  static constexpr const char* kSignUpMethodProperty = "signUpMethod";

  static void SetCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  static void SetPlayerProperty(const std::string& name, const std::string& value);
  static void RecordEvent(const std::string& name);
  static void RecordEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
  // Every setting of the map, in the map's order.
  static void ApplyConsent(const std::map<ConsentKind, ConsentChoice>& settings);

  static const char* Name(ConsentKind kind);
  static const char* Name(ConsentChoice choice);
};

}  // namespace sdk
