/*
 * Sends the game's events to the app-metrics SDK through one reporter that outlives scene loads.
 * Awake() settles which instance stays and activates the SDK; the report calls then go through
 * Guarded(), so an exception from the SDK ends as a log warning and the caller carries on.
 */
#include "services/AMAnalytics.hpp"

#include <exception>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "sdk/app_metrics/AppMetrics.hpp"

namespace game {

engine::Ref<AMAnalytics> AMAnalytics::inst;

namespace {
// Analytics must never break the game: any SDK failure is dropped.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("App metrics: ") + e.what());
  } catch (...) {
    engine::Debug::LogWarning(std::string("App metrics: ") + "unknown failure");
  }
}
}  // namespace

void AMAnalytics::Awake() {
  // A second reporter finds inst taken and removes its whole object, so it does not reach
  // Activate().
  if (inst && inst.get() != this) {
    app()->Destroy(gameObject());
    return;
  }
  inst = this;
  app()->KeepAcrossSceneLoads(gameObject());
  // With no key set the SDK is not activated, yet the reporter stays up and its calls still go to
  // the SDK.
  if (!apiKey.empty()) Guarded([&] { sdk::AppMetrics::Activate(apiKey); });
}

void AMAnalytics::ReportEvent(const std::string& eventName, const std::string& message1, const std::string& message2) {
  Guarded([&] {
    sdk::AppMetrics::ReportEvent(eventName, engine::Json{{message1, message2}});
    // Flushes after the event so that it does not wait in the buffer; if the report throws, the
    // flush is skipped too.
    sdk::AppMetrics::SendEventsBuffer();
  });
}

void AMAnalytics::ReportEvent(const std::string& eventName, const std::string& message) {
  Guarded([&] {
    // The SDK writes an object reference as its name and type.
    sdk::AppMetrics::ReportEvent(eventName, engine::Json{{message, gameObject()->name + " (Transform)"}});
    sdk::AppMetrics::SendEventsBuffer();
  });
}

void AMAnalytics::ReportEvent(const std::string& message) {
  Guarded([&] {
    sdk::AppMetrics::ReportEvent(message);
    sdk::AppMetrics::SendEventsBuffer();
  });
}

void AMAnalytics::ResumeSession() {
  Guarded([] { sdk::AppMetrics::ResumeSession(); });
}

}  // namespace game
