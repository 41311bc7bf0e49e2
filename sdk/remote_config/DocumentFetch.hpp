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

// Reads the document at an http://, https:// (peer and host verified) or file:// address. Blocks, so it
// runs on a worker thread; setting `cancel` ends a transfer within about a second.
FetchedDocument FetchDocument(const std::string& url, const FetchLimits& limits, const std::atomic<bool>& cancel);

// The address as it may be logged: scheme, host and path, without user information, query or fragment.
std::string LoggableAddress(std::string_view url);

// Whether FetchDocument can read the address at all (its scheme is http, https or file).
bool IsFetchableAddress(std::string_view url);
// Whether `text` starts with `prefix`, letters in any case; `prefix` is given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace sdk
