#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// Reporter to the app-metrics SDK; one instance for the whole run.
class AMAnalytics : public engine::Component {
 public:
  static engine::Ref<AMAnalytics> inst;

  std::string apiKey;  // a build setting; the SDK is activated with it when the reporter is created

  void Awake() override;

  // Event eventName with one parameter message1 = message2.
  void ReportEvent(const std::string& eventName, const std::string& message1, const std::string& message2);
  // Event eventName with one parameter `message` whose value is this reporter's transform.
  void ReportEvent(const std::string& eventName, const std::string& message);
  // Event `message` without parameters.
  void ReportEvent(const std::string& message);
  void ResumeSession();
};

}  // namespace game
