#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace sdk {

struct FetchLimits {
  long timeoutMs = 10000;        // the whole transfer, connection included
  size_t maxBytes = 256 * 1024;  // a longer body is refused
};

struct FetchedDocument {
  bool ok = false;
  std::string body;
  std::string failure;  // why, when not ok; never holds the address's query
};

// How this platform reads a document over http:// or https://: libcurl on the desktop
// (CurlDocumentFetcher), the browser's own answer there. The front end installs one at start; without
// one, a network address fails with a clear reason. Called on a worker thread.
class DocumentFetcher {
 public:
  virtual ~DocumentFetcher() = default;
  virtual FetchedDocument FetchHttp(const std::string& url, const FetchLimits& limits,
                                    const std::atomic<bool>& cancel) = 0;

  // Not owned; nullptr goes back to no network. Main thread only, before a fetch starts.
  static void Install(DocumentFetcher* fetcher);
  static DocumentFetcher& Current();
  static DocumentFetcher* installed();
};

// Reads the document at a file:// address itself and one at an http:// or https:// address through
// `network`. Blocks, so it runs on a worker thread; setting `cancel` ends a transfer within about a second.
FetchedDocument FetchDocument(const std::string& url, const FetchLimits& limits, const std::atomic<bool>& cancel,
                              DocumentFetcher& network);

// Why a document was refused for its size.
std::string TooLargeReason(size_t maxBytes);

// The address as it may be logged: scheme, host and path, without user information, query or fragment.
std::string LoggableAddress(std::string_view url);

// Whether FetchDocument can read the address at all (its scheme is http, https or file).
bool IsFetchableAddress(std::string_view url);
// Whether `text` starts with `prefix`, letters in any case; `prefix` is given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace sdk
