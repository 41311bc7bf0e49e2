/*
 * Fetches a JSON object, keeps it in two stages and answers typed reads from it. Fetch loads the
 * document on a worker thread and posts it to the main thread's queue, where Finish parses it into
 * `fetched`; ActivateFetched copies that to `active`, and reads look in `active` before
 * `defaults`. The worker does not touch State: it holds copies, a cancel flag and a weak marker of
 * the run. A failed fetch leaves the earlier values as they were.
 */
#include "sdk/remote_config/RemoteValues.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "engine/Log.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, engine::Json>;

// The one fetch in flight. Destroying it (at the end of the run) cancels the transfer and waits.
struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> cancel;
  // The flag is set before the join, so the wait lasts only until the transfer notices it. Calling
  // it again, or with no thread started, does nothing more.
  void Stop() {
    if (cancel) cancel->store(true);
    if (thread.joinable()) thread.join();
    cancel.reset();
  }
  ~Worker() { Stop(); }
};

struct State {
  RemoteConfigSetup setup;
  std::map<std::string, std::string> defaults;
  Values fetched, active;
  // Set by a successful Finish and cleared by activation.
  bool fetchedIsNew = false;
  FetchStatus status = FetchStatus::Pending;
  // Empty until the first success, which also keeps the cache check in Fetch from applying. The
  // steady clock makes it immune to changes of the system time.
  std::optional<Clock::time_point> lastSuccess;
  int started = 0;
  uint64_t generation = 0;  // a fetch abandoned for a gone app makes its result stale
  // Expires with the run, so a result posted for an earlier run's stand-ins is dropped.
  std::shared_ptr<const bool> run = std::make_shared<const bool>(true);
  bool running = false;
  const engine::MainThreadQueue* runningFor = nullptr;  // the queue of the app that asked
  // Declared last so that it is destroyed first: the thread is joined while the rest of the state
  // still exists.
  Worker worker;
};

State& S() { return StandIns::Current().Of<State>(); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Text of more than 40 bytes keeps its first 40 and gains "...".
std::string Shown(const engine::Json& value) {
  std::string text = engine::DumpJson(value);
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// A string comes without its JSON quotes, and null reads as empty text.
std::string AsText(const engine::Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return engine::DumpJson(v);
}

// The number must use up the whole text: "45" gives 45, while "45 ", "+45", "4.5" and a number
// beyond 64 bits give none.
std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

std::optional<int64_t> AsInteger(const engine::Json& v) {
  // Handled before the signed case so that 2^63 is turned down instead of being converted to a
  // negative number.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return int64_t(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 passes and 4.5 does not. The bound lies just under 2^63 (about 9.22e18), because casting
    // a double outside the int64_t range is undefined; it stops infinity too, and NaN fails the
    // first comparison.
    if (std::trunc(d) != d || std::fabs(d) >= 9.2e18) return std::nullopt;
    return int64_t(d);
  }
  if (v.is_string()) return WholeNumber(v.get<std::string>());
  return std::nullopt;
}

// Ends a fetch, on the thread that owns State: posted by the worker, or called directly by Fetch
// when there is no app or no thread could start.
void Finish(uint64_t generation, const std::string& address, FetchedDocument document, ServiceTask<Done> task) {
  State& s = S();
  // Must come first: for a stale result `running` and `status` may already describe a newer fetch.
  // The stale task is left neither completed nor failed.
  if (generation != s.generation) return;
  s.running = false;
  auto fail = [&](const std::string& why) {
    s.status = FetchStatus::Failure;
    engine::Debug::LogWarning("Remote configuration: fetch from " + address + " failed: " + why +
                              "; keeping the values in use");
    task.Fail(why);
  };
  if (!document.ok) return fail(document.failure);
  auto parsed = engine::ParseJson(document.body, "the document");
  if (!parsed) return fail(parsed.error());
  if (!parsed->is_object()) return fail("the document is not a JSON object of key -> value");
  Values values;
  for (auto& [key, value] : parsed->items()) values[key] = value;
  // Replaced as a whole and only after every check has passed, so keys absent from the new
  // document do not linger.
  s.fetched = std::move(values);
  s.fetchedIsNew = true;
  s.status = FetchStatus::Success;
  s.lastSuccess = Clock::now();
  engine::Debug::Log("Remote configuration: fetched " + std::to_string(s.fetched.size()) + " values from " + address);
  task.Complete(Done{});
}

}  // namespace

void RemoteValues::Configure(RemoteConfigSetup setup) { S().setup = std::move(setup); }
const RemoteConfigSetup& RemoteValues::setup() { return S().setup; }

ServiceTask<DependencyResult> RemoteValues::CheckDependencies() {
  // Goes straight to the caller; no task exists yet to carry the failure.
  if (S().setup.checkThrows) throw ServiceFault{7};
  ServiceTask<DependencyResult> task;
  task.Complete(S().setup.dependenciesAvailable ? DependencyResult::Available : DependencyResult::Unavailable);
  return task;
}

// Replaces the whole earlier set; it does not merge.
ServiceTask<Done> RemoteValues::RegisterDefaults(std::map<std::string, std::string> defaults) {
  S().defaults = std::move(defaults);
  ServiceTask<Done> task;
  task.Complete(Done{});
  return task;
}

ServiceTask<Done> RemoteValues::Fetch(std::chrono::seconds cacheLifetime) {
  State& s = S();
  ServiceTask<Done> task;
  const engine::MainThreadQueue* asking =
      engine::App::HasCurrent() ? engine::App::Current().mainThread().get() : nullptr;
  if (s.running && s.runningFor != asking) {
    // The app that asked has gone; its result has nowhere to land.
    s.worker.Stop();
    // The stopped worker may already have posted its result, and the new number makes Finish drop
    // it.
    ++s.generation;
    s.running = false;
  }
  if (s.running) {
    task.Fail("a fetch is already running");
    return task;
  }
  // With a lifetime of 3600 s and a success 60 s ago, the task completes without a transfer. Only
  // successes set the time, so a failure neither extends nor ends the cache.
  if (cacheLifetime.count() > 0 && s.lastSuccess && Clock::now() - *s.lastSuccess < cacheLifetime) {
    s.status = FetchStatus::Success;
    task.Complete(Done{});
    return task;
  }
  if (s.setup.url.empty()) {
    s.status = FetchStatus::Failure;
    engine::Debug::LogWarning("Remote configuration: no address configured (remoteConfig.url); keeping the defaults");
    task.Fail("no address configured");
    return task;
  }
  s.status = FetchStatus::Pending;
  s.running = true;
  s.runningFor = asking;
  ++s.started;
  // A previous thread that has finished its work is still joinable until joined, and assigning
  // over a joinable std::thread terminates the program.
  s.worker.Stop();
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  s.worker.cancel = cancel;
  // Copied here because Configure may replace the setup while the worker is reading.
  std::string url = s.setup.url;
  std::string address = LoggableAddress(url);
  FetchLimits limits = s.setup.limits;
  uint64_t generation = s.generation;
  // Chosen once, before the thread starts; the fetcher has to outlive the transfer, as the worker
  // keeps only this pointer.
  DocumentFetcher* network = &DocumentFetcher::Current();
  if (!engine::App::HasCurrent()) {
    // No frame loop to hand the result to: fetch in place.
    Finish(generation, address, FetchDocument(url, limits, *cancel, *network), task);
    return task;
  }
  auto queue = engine::App::Current().mainThread();
  // Matched by exactly one WorkFinished, at the end of the worker or in the catch below when the
  // thread could not start.
  queue->WorkStarted();
  try {
    std::weak_ptr<const bool> run = s.run;
    s.worker.thread = std::thread([url, address, limits, generation, cancel, network, queue, run, task]() mutable {
      FetchedDocument document;
      // An exception that left the thread function would terminate the program, so it becomes a
      // failed document.
      try {
        document = FetchDocument(url, limits, *cancel, *network);
      } catch (const std::exception& e) {
        document = {false, {}, e.what()};
      }
      queue->Post([run, generation, address, document = std::move(document), task = std::move(task)]() mutable {
        if (run.expired()) return;
        Finish(generation, address, std::move(document), std::move(task));
      });
      // Comes after Post, so the result is already queued when the work counts as finished.
      queue->WorkFinished();
    });
  } catch (const std::exception& e) {
    queue->WorkFinished();
    // Without this, `running` would stay true and later fetches from the same app would be
    // refused.
    Finish(generation, address, {false, {}, std::string("no worker thread: ") + e.what()}, task);
  }
  return task;
}

FetchStatus RemoteValues::lastFetchStatus() { return S().status; }

ServiceTask<bool> RemoteValues::ActivateFetched() {
  State& s = S();
  ServiceTask<bool> task;
  // A second activation with no fetch in between completes with false and leaves `active` alone.
  bool changed = s.fetchedIsNew;
  if (changed) {
    s.active = s.fetched;
    s.fetchedIsNew = false;
  }
  task.Complete(changed);
  return task;
}

std::string RemoteValues::Text(const std::string& key) {
  State& s = S();
  // A key that is present with a null value gives empty text here and does not fall back to its
  // default.
  if (auto it = s.active.find(key); it != s.active.end()) return AsText(it->second);
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return {};
}

namespace {
// The active value of `key`, else its registered default; absent when neither holds it.
std::optional<engine::Json> Find(const std::string& key) {
  State& s = S();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto d = s.defaults.find(key); d != s.defaults.end()) return engine::Json(d->second);
  return std::nullopt;
}
}  // namespace

std::optional<int64_t> RemoteValues::WholeInteger(const std::string& key) {
  auto value = Find(key);
  if (!value) return 0;
  return AsInteger(*value);
}

std::string RemoteValues::Shown(const std::string& key) {
  auto value = Find(key);
  // The qualifier is needed because the member of the same name hides the free function.
  return value ? sdk::Shown(*value) : std::string();
}

// A missing key or a null reads 0 silently; 4.5 or "x" reads 0 with a warning. Defaults are texts,
// so a default of "45" reads 45 through AsInteger.
int64_t RemoteValues::Integer(const std::string& key) {
  engine::Json value = Find(key).value_or(engine::Json());
  if (value.is_null()) return 0;
  if (auto n = AsInteger(value)) return *n;
  engine::Debug::LogWarning("Remote configuration: " + Quoted(key) + " is not a whole number (" + sdk::Shown(value) +
                            "); reading 0");
  return 0;
}

int RemoteValues::fetchesStarted() { return S().started; }

}  // namespace sdk
