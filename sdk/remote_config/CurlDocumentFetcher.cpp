/*
 * Performs one blocking HTTP read with libcurl and turns every outcome into a FetchedDocument.
 * ReadHttp configures an easy handle whose two callbacks share a Transfer on its stack: one
 * collects the body within the size limit, the other polls the caller's cancel flag. After the
 * transfer, size, cancellation and other client errors are sorted out first, then the HTTP status;
 * a body is handed back only with status 200.
 */
#include "sdk/remote_config/CurlDocumentFetcher.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <utility>

namespace sdk {
namespace {

struct Transfer {
  std::string body;
  size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* cancel;
};

// Returning anything but the byte count makes libcurl stop the transfer. The check comes before
// the append, so the body never grows past maxBytes: with a limit of 10 and 8 bytes held, a chunk
// of 2 is taken and one of 3 is refused.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer
  }
  t->body.append(data, n);
  return n;
}

// A non-zero answer makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, which ReadHttp
// reports as cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

FetchedDocument Fail(std::string why) { return {false, {}, std::move(why)}; }

struct EasyCleanup {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FetchedDocument ReadHttp(const std::string& url, const FetchLimits& limits, const std::atomic<bool>& cancel) {
  GlobalInit();
  std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
  if (!curl) return Fail("the HTTP client could not start");
  CURL* c = curl.get();
  Transfer t{{}, limits.maxBytes, false, &cancel};
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A 3xx answer therefore ends the transfer normally and fails the status check at the end.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
  // Keeps libcurl from using signals for its timeouts, which do not mix with worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Refuses an oversized body by its announced length; OnBody still has to count for answers that
  // announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // libcurl calls the progress function only when this is 0, so cancelling depends on it.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "oneline-remote-config/1");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");

  CURLcode rc = curl_easy_perform(c);
  // tooLarge is tested ahead of the other codes because a stop by OnBody reaches rc only as a
  // general write error.
  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) return Fail(TooLargeReason(limits.maxBytes));
  if (rc == CURLE_ABORTED_BY_CALLBACK) return Fail("cancelled");
  if (rc == CURLE_OPERATION_TIMEDOUT)
    return Fail("no complete answer within " + std::to_string(limits.timeoutMs) + " ms");
  if (rc != CURLE_OK) {
    std::string why = curl_easy_strerror(rc);
    // The client's detail may quote the address; only a detail without a query is kept.
    std::string detail = errorText;
    if (!detail.empty() && detail.find('?') == std::string::npos && detail != why) why += " (" + detail + ")";
    return Fail(why);
  }
  // libcurl counts a 404 or 500 with a complete answer as CURLE_OK, so the status needs its own
  // test.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return Fail("HTTP status " + std::to_string(status));
  return {true, std::move(t.body), {}};
}

}  // namespace

FetchedDocument CurlDocumentFetcher::FetchHttp(const std::string& url, const FetchLimits& limits,
                                               const std::atomic<bool>& cancel) {
  return ReadHttp(url, limits, cancel);
}

}  // namespace sdk
