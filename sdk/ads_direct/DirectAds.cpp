/*
 * Simulates one ad network whose fills, delays, prices and failures come from configured
 * behaviour. Network-wide state is kept per run and per stage, while each banner or full-screen ad
 * holds its own reference to the stage. A load fixes its outcome at the request and reports it
 * through AdStage::After. Banners sit on a stage view and can be loaded again; a full-screen ad is
 * created only by a filled load and can be shown once. Delayed work that touches an existing
 * banner or ad first checks that it is still alive.
 */
#include "sdk/ads_direct/DirectAds.hpp"

#include <cmath>

#include "engine/Log.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

struct Network {
  engine::Ref<AdStage> stage;
  bool pauseInBackground = false;
  bool initialising = false, initialised = false;
  bool personalised = true;
  std::vector<std::function<void()>> waiting;
  std::vector<std::pair<std::string, std::string>> loadRequests;
};

Network& Net() {
  Network& net = StandIns::Current().Of<Network>();
  AdStage& stage = AdStage::Get();
  // State tied to another stage is thrown away whole: flags, waiting callbacks, consent and
  // recorded loads return to their defaults. Callers therefore fetch Net() afresh inside delayed
  // work.
  if (net.stage.get() != &stage) {
    net = Network{};
    net.stage = &stage;
  }
  return net;
}

const NetworkBehaviour& Behaviour() { return AdBehaviour::Current().direct; }

const char* Personalisation() { return Net().personalised ? "personalised" : "non-personalised"; }

AdAmount Amount(AdKind kind) {
  const FormatBehaviour& f = Behaviour().format(kind);
  // Rounds rather than truncates, since a decimal price times 1e6 can land just under the whole
  // number. A paidValue of 0.0123 gives 12300 micros.
  return {int64_t(std::llround(f.paidValue * 1e6)), f.currency};
}

// The load's outcome, decided when it is asked for: empty when it fills.
std::optional<DirectFault> Outcome(AdKind kind, const std::string& unit) {
  const FormatBehaviour& f = Behaviour().format(kind);
  // The order sets which fault wins: a configured error hides an empty unit, and the fill is drawn
  // only when neither applies.
  if (!f.loadError.empty()) return DirectFault{0, f.loadError};
  if (unit.empty()) return DirectFault{1, "Invalid ad unit"};
  if (!DrawFill(f)) return DirectFault{3, "No fill"};
  return std::nullopt;
}

}  // namespace

void DirectAds::SetPersonalisedAds(bool personalised) { Net().personalised = personalised; }
bool DirectAds::personalisedAds() { return Net().personalised; }

void DirectAds::SetPauseInBackground(bool pause) { Net().pauseInBackground = pause; }
bool DirectAds::pauseInBackground() { return Net().pauseInBackground; }

void DirectAds::Initialise(std::function<void()> done) {
  Network& n = Net();
  if (n.initialised) {
    // Goes through After even when ready, so the callback does not run inside the caller's own
    // call.
    if (done) AdStage::Get().After(0, std::move(done));
    return;
  }
  // Callers that arrive while the start is pending join the same list, and only the first one
  // schedules the completion.
  if (done) n.waiting.push_back(std::move(done));
  if (n.initialising) return;
  n.initialising = true;
  engine::Debug::Log(std::string("Direct ad network: initialising (") + Personalisation() + " ads)");
  AdStage::Get().After(Behaviour().initDelay, [] {
    Network& net = Net();
    net.initialising = false;
    net.initialised = true;
    engine::Debug::Log("Direct ad network: initialised");
    // The list is moved out before it runs, and initialised is already true, so a callback that
    // calls Initialise again is scheduled and does not alter the list being walked.
    auto waiting = std::move(net.waiting);
    for (auto& w : waiting) w();
  });
}

bool DirectAds::IsInitialised() { return Net().initialised; }
const std::vector<std::pair<std::string, std::string>>& DirectAds::LoadRequests() { return Net().loadRequests; }

// ---- Banner views

DirectBanner::DirectBanner(std::string unit, AdKind size, AdPlace place) : unit_(std::move(unit)), size_(size) {
  AdStage& stage = AdStage::Get();
  // Called for its side effect: it resets the network state if the stage is new.
  Net();
  stage_ = &stage;
  view_ = stage.CreateView(size_, Behaviour().name, place);
}

void DirectBanner::Load(const AdQuery&) {
  AdStage* stage = stage_.get();
  if (!stage || destroyed_) return;
  Net().loadRequests.push_back({AdKindName(size_), unit_});
  auto fault = Outcome(size_, unit_);
  // The delayed lambda holds a raw this pointer. This weak pointer expires with the banner, so the
  // check must come before any member is read.
  std::weak_ptr<bool> alive = alive_;
  stage->After(Behaviour().format(size_).loadDelay, [this, alive, fault] {
    if (alive.expired() || destroyed_) return;
    // A failed reload also clears loaded_, so Refresh takes a banner already on screen off it.
    loaded_ = !fault;
    // Each load may pay once, so a reload makes the banner payable again.
    paid_ = false;
    Refresh();
    if (fault) {
      if (onLoadFailed) onLoadFailed(*fault);
    } else if (onLoaded) {
      onLoaded();
    }
  });
}

void DirectBanner::Refresh() {
  AdStage* stage = stage_.get();
  if (!stage || destroyed_) return;
  bool on = loaded_ && !hidden_;
  stage->SetViewVisible(view_, on);
  if (on && !paid_) {
    // Set before the payment is delivered, so a Hide and Show within the same frame does not queue
    // a second one.
    paid_ = true;
    AdAmount amount = Amount(size_);
    std::weak_ptr<bool> alive = alive_;
    // Paid once drawn: a view hidden again before the frame was drawn made no impression.
    stage->After(0, [this, alive, amount] {
      if (alive.expired() || destroyed_) return;
      if (!loaded_ || hidden_) {
        // Hidden before delivery, so nothing is paid; clearing the flag lets the next Show queue
        // the payment again.
        paid_ = false;
        return;
      }
      if (onPaid) onPaid(amount);
    });
  }
}

void DirectBanner::Show() {
  hidden_ = false;
  Refresh();
}

void DirectBanner::Hide() {
  hidden_ = true;
  Refresh();
}

void DirectBanner::MoveTo(AdPlace place) {
  if (AdStage* stage = stage_.get(); stage && !destroyed_) stage->MoveView(view_, place);
}

void DirectBanner::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (AdStage* stage = stage_.get()) stage->DestroyView(view_);
}

bool DirectBanner::onScreen() const {
  AdStage* stage = stage_.get();
  return stage && !destroyed_ && stage->ViewVisible(view_);
}

void DirectBanner::Open() {
  if (onScreen() && onOpened) onOpened();
}

// ---- Interstitial and rewarded

void DirectFullScreen::Load(AdKind kind, const std::string& unit, const AdQuery&, LoadDone done) {
  AdStage& stage = AdStage::Get();
  Net().loadRequests.push_back({AdKindName(kind), unit});
  // The fault is settled here and captured, so behaviour changed during the delay does not alter
  // this load's result.
  auto fault = Outcome(kind, unit);
  engine::Ref<AdStage> ref(&stage);
  stage.After(Behaviour().format(kind).loadDelay, [kind, unit, fault, ref, done] {
    // Without a callback nobody could receive the ad, so none is created.
    if (!done) return;
    if (fault)
      done(nullptr, fault);
    else
      done(std::make_shared<DirectFullScreen>(kind, unit, ref), std::nullopt);
  });
}

void DirectFullScreen::LoadAppOpen(const std::string& unit, engine::ScreenOrientation, const AdQuery& query,
                                   LoadDone done) {
  // The stand-in draws the same portrait panel whichever way the screen is held.
  Load(AdKind::AppOpen, unit, query, std::move(done));
}

bool DirectFullScreen::CanShow() const { return !used_ && stage_; }

void DirectFullScreen::Show() { Show(nullptr); }

void DirectFullScreen::Show(std::function<void()> onEarned) {
  AdStage* stage = stage_.get();
  if (!stage || used_) return;
  // Marked before the failure checks below, so a show that fails also uses up the ad and a new
  // load is needed.
  used_ = true;
  // The ad must be owned by a shared_ptr, as shared_from_this below throws otherwise. Failure and
  // opening reports hold it weakly and are dropped if the owner lets go first.
  std::weak_ptr<DirectFullScreen> self = weak_from_this();
  const FormatBehaviour& f = Behaviour().format(kind_);
  if (!f.displayError.empty()) {
    DirectFault fault{4, f.displayError};
    stage->After(0, [self, fault] {
      if (auto ad = self.lock(); ad && ad->onShowFailed) ad->onShowFailed(fault);
    });
    return;
  }
  AdStage::FullScreen screen;
  screen.kind = kind_;
  screen.network = Behaviour().name;
  // For other kinds onEarned is dropped and does not run.
  if (kind_ == AdKind::Rewarded) screen.onReward = std::move(onEarned);
  // The stand-in keeps itself alive until its close is delivered, as a shown ad lives on in its SDK.
  auto keep = shared_from_this();
  screen.onClosed = [keep] {
    if (keep->onClosed) keep->onClosed();
  };
  if (!stage->ShowFullScreen(std::move(screen))) {
    stage->After(0, [self] {
      if (auto ad = self.lock(); ad && ad->onShowFailed) ad->onShowFailed({5, "Another ad is showing"});
    });
    return;
  }
  engine::Debug::Log(std::string("Direct ad network: showing ") + AdKindName(kind_) + " (" + Personalisation() + ")");
  AdAmount amount = Amount(kind_);
  stage->After(0, [self, amount] {
    auto ad = self.lock();
    if (!ad) return;
    // Opened is reported before paid, in the same callback.
    if (ad->onOpened) ad->onOpened();
    if (ad->onPaid) ad->onPaid(amount);
  });
}

// Only blocks a later Show. An ad already on screen stays up and still reports its close.
void DirectFullScreen::Destroy() { used_ = true; }

}  // namespace sdk
