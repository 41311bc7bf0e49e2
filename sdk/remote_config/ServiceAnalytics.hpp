#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// One event parameter of the remote-configuration service's analytics.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

// Stand-in for the analytics half of the remote-configuration and analytics service: each event is one
// line of events.jsonl, {"event":<name>,"params":{...},"sdk":"analytics"}.
class ServiceAnalytics {
 public:
  ServiceAnalytics() = delete;
  static constexpr const char* kSdkName = "analytics";
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
};

}  // namespace sdk
