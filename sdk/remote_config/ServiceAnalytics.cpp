/*
 * Turns analytics calls into entries of the shared event log. Every entry passes through Write,
 * which drops it when the remote configuration setup says the dependencies are unavailable. Events
 * are also held back by the collection flag, while the switch itself, player properties and
 * consent are not.
 */
#include "sdk/remote_config/ServiceAnalytics.hpp"

#include "engine/Json.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/StandIns.hpp"
#include "sdk/remote_config/RemoteValues.hpp"

namespace sdk {
namespace {
struct State {
  bool collecting = true;
};
bool& Collecting() { return StandIns::Current().Of<State>().collecting; }
// A service whose dependencies are unavailable on the device does nothing at all: no switch, no
// consent, no event reaches it.
void Write(const std::string& event, const engine::Json& params) {
  if (!RemoteValues::setup().dependenciesAvailable) return;
  EventLog::Append(ServiceAnalytics::kSdkName, event, params);
}
}  // namespace

void ServiceAnalytics::SetCollectionEnabled(bool enabled) {
  // The flag changes even when Write drops the entry, so collectionEnabled() reports the last
  // setting either way. The entry that turns collection off is still written.
  Collecting() = enabled;
  Write("collection", {{"enabled", enabled}});
}

bool ServiceAnalytics::collectionEnabled() { return Collecting(); }

void ServiceAnalytics::SetPlayerProperty(const std::string& name, const std::string& value) {
  Write("userProperty", {{"name", name}, {"value", value}});
}

void ServiceAnalytics::RecordEvent(const std::string& name) {
  // An explicit empty object makes the parameters {} and not null.
  if (Collecting()) Write(name, engine::Json::object());
}

void ServiceAnalytics::RecordEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (Collecting()) Write(name, {{parameter, value}});
}

void ServiceAnalytics::ApplyConsent(const std::map<ConsentKind, ConsentChoice>& settings) {
  // std::map iterates by key, so entries follow the order of the enumerators, analytics storage
  // first, whatever order the caller inserted them in.
  for (const auto& [kind, choice] : settings) Write("consent", {{"type", Name(kind)}, {"status", Name(choice)}});
}

const char* ServiceAnalytics::Name(ConsentKind kind) {
  switch (kind) {
    case ConsentKind::AnalyticsStorage:
      return "analyticsStorage";
    case ConsentKind::AdStorage:
      return "adStorage";
    case ConsentKind::AdUserData:
      return "adUserData";
    case ConsentKind::AdPersonalisation:
      return "adPersonalisation";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "unknown";
}

const char* ServiceAnalytics::Name(ConsentChoice choice) {
  return choice == ConsentChoice::Granted ? "granted" : "denied";
}

void ServiceAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!Collecting()) return;
  engine::Json params = engine::Json::object();
  // Each value keeps its own type, so a number is stored as a JSON number and not as text. When
  // two parameters share a name, the later one wins.
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  Write(name, params);
}

}  // namespace sdk
