// Reading a remote document in the browser build, which leaves out the curl transfer
// (sdk/remote_config/DocumentFetch.cpp): the page makes no network fetch of its own, so a configured
// address fails once with a clear line and the built-in values stay.
#include "engine/Log.hpp"
#include "sdk/remote_config/DocumentFetch.hpp"

namespace sdk {

FetchedDocument FetchDocument(const std::string& url, const FetchLimits&, const std::atomic<bool>&) {
  engine::Debug::LogWarning("Remote configuration: " + LoggableAddress(url) +
                            ": no network fetch in the browser build; keeping the defaults");
  return {false, {}, "no network fetch in the browser build"};
}

}  // namespace sdk
