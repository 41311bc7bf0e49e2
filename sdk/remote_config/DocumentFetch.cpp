#include "sdk/remote_config/DocumentFetch.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace sdk {
namespace {

FetchedDocument Fail(std::string why) { return {false, {}, std::move(why)}; }

FetchedDocument ReadFile(std::string_view url, const FetchLimits& limits) {
  std::string_view rest = url.substr(7);  // after "file://"
  // file:///path and file://localhost/path name a local file; another host is not ours to read.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return Fail("a file:// address must name an absolute path");
  std::filesystem::path path{std::string(rest)};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail("no such file: " + path.string());
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return Fail("cannot read " + path.string() + ": " + ec.message());
  if (size > limits.maxBytes) return Fail(TooLargeReason(limits.maxBytes));
  std::ifstream in(path, std::ios::binary);
  std::string body(static_cast<size_t>(size), '\0');
  if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) return Fail("cannot read " + path.string());
  return {true, std::move(body), {}};
}

// What a run without network reads answers.
class NoNetwork final : public DocumentFetcher {
 public:
  FetchedDocument FetchHttp(const std::string&, const FetchLimits&, const std::atomic<bool>&) override {
    return Fail("no network fetch is installed");
  }
};

DocumentFetcher*& Installed() {
  static DocumentFetcher* fetcher = nullptr;
  return fetcher;
}

}  // namespace

void DocumentFetcher::Install(DocumentFetcher* fetcher) { Installed() = fetcher; }

DocumentFetcher& DocumentFetcher::Current() {
  static NoNetwork none;
  DocumentFetcher* fetcher = Installed();
  return fetcher ? *fetcher : none;
}

DocumentFetcher* DocumentFetcher::installed() { return Installed(); }

std::string TooLargeReason(size_t maxBytes) {
  return "the document is larger than " + std::to_string(maxBytes / 1024) + " KiB";
}

FetchedDocument FetchDocument(const std::string& url, const FetchLimits& limits, const std::atomic<bool>& cancel,
                              DocumentFetcher& network) {
  if (StartsWithNoCase(url, "file://")) return ReadFile(url, limits);
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
    return network.FetchHttp(url, limits, cancel);
  return Fail("the address must start with http://, https:// or file://");
}

}  // namespace sdk
