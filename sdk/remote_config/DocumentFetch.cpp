#include "sdk/remote_config/DocumentFetch.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace sdk {
namespace {

FetchedDocument Fail(std::string why) { return {false, {}, std::move(why)}; }

// What a path names when that is no regular file, said as such; null for a file or nothing.
const char* NotAFile(std::filesystem::file_type type) {
  using T = std::filesystem::file_type;
  switch (type) {
    case T::directory:
      return "a folder";
    case T::fifo:
      return "a FIFO";
    case T::character:
    case T::block:
      return "a device";
    case T::socket:
      return "a socket";
    case T::unknown:
      return "of an unknown kind";
    // A regular file, a missing path and a failed status query all end here; ReadFile tells them
    // apart afterwards.
    default:
      return nullptr;
  }
}

// Of the limits only maxBytes applies here. The cut of seven characters relies on FetchDocument
// having matched the scheme already.
FetchedDocument ReadFile(std::string_view url, const FetchLimits& limits) {
  std::string_view rest = url.substr(7);  // after "file://"
  // file:///path and file://localhost/path name a local file; another host is not ours to read.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  // Removing "localhost" leaves the slash, so "localhost/tmp/a" arrives here as "/tmp/a", while
  // "other/tmp/a" is refused.
  if (rest.empty() || rest.front() != '/') return Fail("a file:// address must name an absolute path");
  std::filesystem::path path{std::string(rest)};
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // The kind is settled before opening, since opening a FIFO can block until something writes to
  // it.
  if (auto kind = NotAFile(status.type())) return Fail(path.string() + " is " + kind + ", not a file");
  // Tested before ec, because a missing path may set ec as well and would then get the vaguer
  // message.
  if (status.type() == std::filesystem::file_type::not_found) return Fail("no such file: " + path.string());
  if (ec) return Fail("cannot read " + path.string() + ": " + ec.message());
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return Fail("cannot read " + path.string() + ": " + ec.message());
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (size > limits.maxBytes) return Fail(TooLargeReason(limits.maxBytes));
  std::ifstream in(path, std::ios::binary);
  std::string body(static_cast<size_t>(size), '\0');
  // Asks for exactly the size measured above: a file that shrank meanwhile fails, and an empty one
  // succeeds with an empty body.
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

// Never yields null, unlike installed(), so callers can fetch without a check.
DocumentFetcher& DocumentFetcher::Current() {
  static NoNetwork none;
  DocumentFetcher* fetcher = Installed();
  return fetcher ? *fetcher : none;
}

DocumentFetcher* DocumentFetcher::installed() { return Installed(); }

// Whole KiB, rounded down: the default limit of 262144 bytes reads as 256 KiB.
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
