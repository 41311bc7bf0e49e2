#pragma once
#include "sdk/remote_config/DocumentFetch.hpp"

namespace oneline {

// The page makes no network fetch of its own: a configured address fails once with a clear line and
// the built-in values stay.
class BrowserDocumentFetcher final : public sdk::DocumentFetcher {
 public:
  sdk::FetchedDocument FetchHttp(const std::string& url, const sdk::FetchLimits& limits,
                                 const std::atomic<bool>& cancel) override;
};

}  // namespace oneline
