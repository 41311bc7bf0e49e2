/*
 * Simulates a store's review request and dialog, with results delivered by the frame loop.
 * RequestReviewFlow yields a ReviewInfo with a token, and LaunchReviewFlow takes it, opens the
 * dialog and keeps its operation pending until ReviewDialog::Close or a newer launch ends it.
 * Operations finish through RunNextFrame, which gives the caller time to attach to the returned
 * operation; with no app running they finish at once.
 */
#include "sdk/review/ReviewManager.hpp"

#include <utility>
#include <vector>

#include "engine/App.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

// Runs queued callbacks from the frame loop, one frame after they were queued.
class NextFrameDispatcher : public engine::Component {
 public:
  struct Entry {
    long long frame;
    std::function<void()> fn;
  };
  std::vector<Entry> queue;

  void Update() override {
    long long now = engine::Time::frameCount();
    std::vector<Entry> due, later;
    // An entry queued in frame 10 runs in frame 11 at the earliest, and entries due together keep
    // their order.
    for (auto& e : queue) (e.frame < now ? due : later).push_back(std::move(e));
    // The queue is settled before any callback runs, because a callback may call RunNextFrame and
    // push to it. Such an entry carries the current frame and waits for a later one.
    queue = std::move(later);
    for (auto& e : due) e.fn();
  }
};

struct LiveDispatcher {
  engine::Ref<NextFrameDispatcher> dispatcher;
};
engine::Ref<NextFrameDispatcher>& Dispatcher() { return StandIns::Current().Of<LiveDispatcher>().dispatcher; }

struct State {
  bool failRequests = false;
  // Starts at 1 because LaunchReviewFlow rejects token 0 as invalid.
  uint64_t nextToken = 1;
  bool dialogOpen = false;
  int dialogShown = 0;
  // Held while dialogOpen is true: a launch sets both and Close clears both.
  std::shared_ptr<ReviewOperation<ReviewLaunched>> pendingLaunch;
};

State& S() { return StandIns::Current().Of<State>(); }

}  // namespace

void RunNextFrame(std::function<void()> fn) {
  if (!engine::App::HasCurrent()) {
    // No frame loop to wait for: finish in place rather than never.
    fn();
    return;
  }
  auto& d = Dispatcher();
  // Covers the first use, a dispatcher that is gone and one left from an earlier app. The new
  // object is kept across scene loads so that queued callbacks survive them.
  if (!d || d->app() != &engine::App::Current()) {
    auto& app = engine::App::Current();
    auto* go = app.CreateGameObject("ReviewService");
    app.KeepAcrossSceneLoads(go);
    d = go->AddComponent<NextFrameDispatcher>();
  }
  d->queue.push_back({engine::Time::frameCount(), std::move(fn)});
}

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewManager::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
  // Read now and not in the callback, so a later SetFailRequests does not change a request already
  // made.
  bool fail = S().failRequests;
  RunNextFrame([op, fail] {
    if (fail)
      op->Finish(ReviewErrorCode::ErrorUnknown, std::nullopt);
    else
      op->Finish(ReviewErrorCode::NoError, ReviewInfo{S().nextToken++});
  });
  return op;
}

std::shared_ptr<ReviewOperation<ReviewLaunched>> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation<ReviewLaunched>>();
  // Leaves a dialog that is already open, and its pending operation, untouched.
  if (info.token == 0) {
    RunNextFrame([op] { op->Finish(ReviewErrorCode::ReviewInfoInvalid, std::nullopt); });
    return op;
  }
  auto& s = S();
  // A flow already on screen is superseded: it finishes now, as the store would when replaced.
  if (s.pendingLaunch) {
    auto previous = std::exchange(s.pendingLaunch, nullptr);
    RunNextFrame([previous] { previous->Finish(ReviewErrorCode::NoError, ReviewLaunched{}); });
  }
  s.pendingLaunch = op;
  s.dialogOpen = true;
  // A launch that replaces an open dialog counts too: two launches without a Close make 2.
  ++s.dialogShown;
  engine::Debug::Log("Review dialog shown");
  return op;
}

void ReviewManager::SetFailRequests(bool fail) { S().failRequests = fail; }
bool ReviewManager::failRequests() { return S().failRequests; }

bool ReviewDialog::isOpen() { return S().dialogOpen; }
int ReviewDialog::timesShown() { return S().dialogShown; }

// The dialog reads as closed at once, while its operation finishes a frame later. Emptying the
// slot with std::exchange ensures the operation is finished only once.
void ReviewDialog::Close() {
  auto& s = S();
  if (!s.dialogOpen) return;
  s.dialogOpen = false;
  if (auto op = std::exchange(s.pendingLaunch, nullptr))
    RunNextFrame([op] { op->Finish(ReviewErrorCode::NoError, ReviewLaunched{}); });
}

}  // namespace sdk
