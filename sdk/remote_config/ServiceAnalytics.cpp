#include "sdk/remote_config/ServiceAnalytics.hpp"

#include "engine/Json.hpp"
#include "sdk/EventLog.hpp"

namespace sdk {

void ServiceAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  engine::Json params = engine::Json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  EventLog::Append(kSdkName, name, params);
}

}  // namespace sdk
