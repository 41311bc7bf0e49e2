/*
 * Copies an ad revenue record into JSON parameters and appends it to the event log; amount and
 * currency pass through unchanged.
 */
#include "sdk/attribution/Attribution.hpp"

#include "engine/Json.hpp"
#include "sdk/EventLog.hpp"

namespace sdk {

void Attribution::RecordAdRevenue(const AdRevenueRecord& r) {
  engine::Json params{{"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency}};
  if (!r.network.empty()) params["network"] = r.network;
  if (!r.unit.empty()) params["unit"] = r.unit;
  EventLog::Append(kSdkName, "ad_revenue", params);
}

}  // namespace sdk
