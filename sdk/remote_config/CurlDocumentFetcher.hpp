#pragma once
#include "sdk/remote_config/DocumentFetch.hpp"

namespace sdk {

// The desktop's network reads, with libcurl: peer and host verified, no redirects, bounded in time
// and size, cancelled within about a second.
class CurlDocumentFetcher final : public DocumentFetcher {
 public:
  FetchedDocument FetchHttp(const std::string& url, const FetchLimits& limits,
                            const std::atomic<bool>& cancel) override;
};

}  // namespace sdk
