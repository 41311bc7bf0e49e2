#pragma once
#include <string>
#include <vector>

#include "engine/Json.hpp"

namespace sdk {

// Stand-in for the app-metrics SDK. Reports wait in the SDK's buffer until SendEventsBuffer, which
// delivers them to events.jsonl as {"sdk":"app_metrics","event":name,"params":{...}}.
class AppMetrics {
 public:
  AppMetrics() = delete;

  static constexpr const char* kSdkName = "app_metrics";

  static void Activate(const std::string& apiKey);
  static bool activated();

  // Parameters as a map of text to value.
  static void ReportEvent(const std::string& eventName, const engine::Json& parameters);
  static void ReportEvent(const std::string& eventName);
  static void SendEventsBuffer();
  static void ResumeSession();
  static int resumedSessions();

  static size_t bufferedCount();
};

}  // namespace sdk
