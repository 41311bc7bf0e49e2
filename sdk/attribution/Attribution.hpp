#pragma once
#include <string>

namespace sdk {

// One ad impression's revenue, as the attribution SDK takes it.
struct AdRevenueRecord {
  std::string source;  // which ad SDK paid: "applovin_max_sdk", "admob_sdk"
  double revenue = 0;
  std::string currency;
  std::string network;  // the network that filled the slot, when known
  std::string unit;     // format and unit, when known
};

// Stand-in for the attribution SDK: each tracked record becomes one line of events.jsonl,
//   {"event":"ad_revenue","params":{"currency":..,"network":..,"revenue":..,"source":..,"unit":..},"sdk":"attribution"}
// with "network" and "unit" only when set.
class Attribution {
 public:
  Attribution() = delete;
  static constexpr const char* kSdkName = "attribution";
  static void RecordAdRevenue(const AdRevenueRecord& record);
};

}  // namespace sdk
