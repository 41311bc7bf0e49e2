#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/Json.hpp"
#include "sdk/ServiceTask.hpp"
#include "sdk/remote_config/DocumentFetch.hpp"

namespace sdk {

enum class DependencyResult { Available, Unavailable, OtherReason };
enum class FetchStatus { Success, Failure, Pending };

// What a service may throw that is no standard exception (RemoteConfigSetup::checkThrows).
struct ServiceFault {
  int code = 0;
};

struct RemoteConfigSetup {
  std::string url;                    // http://, https:// or file://; empty: no address
  bool dependenciesAvailable = true;  // what the dependency check answers
  bool checkThrows = false;           // tests: the dependency check throws something of its own
  FetchLimits limits;
};

// Stand-in for the remote-configuration half of the remote-configuration and analytics service.
// A fetch reads one JSON object of key -> value from the configured address on a worker thread; the
// result reaches the main thread through the engine, and frames keep running meanwhile. Activation
// makes the fetched values the ones read. A key the active values lack reads as the registered
// default, else as the service's empty value (0, "").
//
// Document: {"levels": {"Levels": [2, 0, 1]}, "admobcounter": 3, "adtimer": "45", ...}
// Text of a value: a string as it is, a number in decimal, true/false, an object or array as its JSON.
// Integer of a value: a whole JSON number, or a text holding one; anything else reads 0 (logged).
class RemoteValues {
 public:
  RemoteValues() = delete;

  static void Configure(RemoteConfigSetup setup);
  static const RemoteConfigSetup& setup();

  static ServiceTask<DependencyResult> CheckDependencies();
  static ServiceTask<Done> RegisterDefaults(std::map<std::string, std::string> defaults);
  // Values fetched within the last cacheLifetime are kept instead of fetching again; 0 always fetches.
  static ServiceTask<Done> Fetch(std::chrono::seconds cacheLifetime);
  // Pending until a fetch has finished.
  static FetchStatus lastFetchStatus();
  // Completes with true when the fetched values were new.
  static ServiceTask<bool> ActivateFetched();

  static std::string Text(const std::string& key);
  static int64_t Integer(const std::string& key);
  // The value as a 64-bit integer: 0 for a key the values lack, none (and no log line) for a value
  // that is not a whole number in range (null, true, 4.5, {}, 1e300, "x", 2^63).
  static std::optional<int64_t> WholeInteger(const std::string& key);
  // The value of `key` as log lines show it (JSON, shortened); "" for a key the values lack.
  static std::string Shown(const std::string& key);

  // Fetches that reached the network or a file (tests).
  static int fetchesStarted();
};

}  // namespace sdk
