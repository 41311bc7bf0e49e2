/*
 * Answers each fetch without touching the network: it logs a warning with the address as
 * LoggableAddress renders it, then returns a failure with its reason.
 */
#include "app/web/BrowserDocumentFetcher.hpp"

#include "engine/Log.hpp"

namespace oneline {

sdk::FetchedDocument BrowserDocumentFetcher::FetchHttp(const std::string& url, const sdk::FetchLimits&,
                                                       const std::atomic<bool>&) {
  engine::Debug::LogWarning("Remote configuration: " + sdk::LoggableAddress(url) +
                            ": no network fetch in the browser build; keeping the defaults");
  return {false, {}, "no network fetch in the browser build"};
}

}  // namespace oneline
