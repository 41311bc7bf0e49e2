/*
 * Keeps reported events in a buffer and appends them to the event log only when SendEventsBuffer
 * is called, in the order they were reported. Activation and resumed sessions are merely recorded:
 * neither decides whether an event is kept or sent.
 */
#include "sdk/app_metrics/AppMetrics.hpp"

#include <utility>

#include "sdk/EventLog.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

struct Pending {
  std::string name;
  engine::Json params;
};

struct State {
  std::vector<Pending> buffer;
  bool activated = false;
  int resumed = 0;
};

State& S() { return StandIns::Current().Of<State>(); }

}  // namespace

void AppMetrics::Activate(const std::string& apiKey) {
  // The key selects the account on the real service; the stand-in only needs to know it was given.
  S().activated = !apiKey.empty();
}

bool AppMetrics::activated() { return S().activated; }

void AppMetrics::ReportEvent(const std::string& eventName, const engine::Json& parameters) {
  // Parameters that are not a JSON object, such as a number, are replaced by an empty object, so
  // params is an object in every line.
  S().buffer.push_back({eventName, parameters.is_object() ? parameters : engine::Json::object()});
}

void AppMetrics::ReportEvent(const std::string& eventName) { ReportEvent(eventName, engine::Json::object()); }

void AppMetrics::SendEventsBuffer() {
  // Taking the buffer out leaves it empty at once, so a second call does not append the same
  // events again.
  auto pending = std::exchange(S().buffer, {});
  for (auto& e : pending) EventLog::Append(kSdkName, e.name, e.params);
}

void AppMetrics::ResumeSession() { ++S().resumed; }
int AppMetrics::resumedSessions() { return S().resumed; }
size_t AppMetrics::bufferedCount() { return S().buffer.size(); }

}  // namespace sdk
