/*
 * Simulates a mediation network addressed by ad kind and unit rather than by ad objects. Load and
 * Show drive full-screen slots through loading, ready and shown; CreateView, ShowView and HideView
 * drive view slots, whose visibility RefreshView works out. Results go to per-kind listener sets
 * from AdStage::After, and payments also reach a listener list shared by all kinds. Delayed work
 * captures the kind and unit and looks its slot up again, because Net() replaces the whole state
 * when the stage changes.
 */
#include "sdk/ads_mediation/MediationAds.hpp"

#include <map>

#include "engine/Log.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

// Loading and ready are not both true: a finished load clears the first before setting the second,
// and Load refuses to start while either is set.
struct FullScreenSlot {
  bool loading = false;
  bool ready = false;
};

struct ViewSlot {
  // Zero means no view has been created yet; the stage numbers its views from 1.
  int view = 0;
  bool loaded = false;
  bool wanted = false;  // shown by the app; on screen once loaded
  bool paid = false;    // this load's impression was paid
};

struct Network {
  engine::Ref<AdStage> stage;
  std::string key;
  bool initialising = false, initialised = false, muted = false, userConsent = true;
  AdListeners<> initialisedEvent;
  // Indexed by the numeric value of AdKind, so only kinds with values 0 to 3 have an entry.
  std::array<MediationEvents, 4> events;
  std::map<std::pair<AdKind, std::string>, FullScreenSlot> fullScreen;
  std::map<std::pair<AdKind, std::string>, ViewSlot> views;
  AdListeners<const MediationAdInfo&> impressions;
  std::vector<std::pair<std::string, std::string>> loadRequests;
  // Runs parallel to loadRequests: entry i is the mute setting when request i was made, so both
  // must be pushed together.
  std::vector<bool> mutedAtLoads;
};

Network& Net() {
  Network& net = StandIns::Current().Of<Network>();
  AdStage& stage = AdStage::Get();
  // A new stage discards everything, including listeners, consent and the key, which must then be
  // set again.
  if (net.stage.get() != &stage) {
    net = Network{};
    net.stage = &stage;
  }
  return net;
}

const NetworkBehaviour& Behaviour() { return AdBehaviour::Current().mediation; }

const char* Personalisation() { return Net().userConsent ? "personalised" : "non-personalised"; }

MediationAdInfo Info(AdKind kind, const std::string& unit) {
  return {unit, AdKindName(kind), Behaviour().name, Behaviour().format(kind).paidValue};
}

void Later(float seconds, std::function<void()> fn) { AdStage::Get().After(seconds, std::move(fn)); }

void PayNow(AdKind kind, const std::string& unit, const MediationAdInfo& info) {
  // The kind's own listeners hear of the payment before the shared impression listeners.
  Net().events[size_t(kind)].revenuePaid.Invoke(unit, info);
  Net().impressions.Invoke(info);
}

void Paid(AdKind kind, const std::string& unit) {
  // The price is read at the show, not at the delivery.
  MediationAdInfo info = Info(kind, unit);
  Later(0, [kind, unit, info] { PayNow(kind, unit, info); });
}

void RefreshView(AdKind kind, const std::string& unit) {
  auto& slot = Net().views[{kind, unit}];
  // A view needs both flags, so ShowView may come before or after the load finishes; whichever
  // comes second puts it on screen.
  bool on = slot.loaded && slot.wanted;
  AdStage::Get().SetViewVisible(slot.view, on);
  if (on && !slot.paid) {
    // Set while the payment is still queued, so further refreshes in between do not queue another.
    slot.paid = true;
    // Paid once drawn: a view hidden again before the frame was drawn made no impression.
    MediationAdInfo info = Info(kind, unit);
    Later(0, [kind, unit, info] {
      auto& s = Net().views[{kind, unit}];
      if (!s.loaded || !s.wanted) {
        // Reopens the payment for the next time the view is shown, as this one was hidden before
        // it counted.
        s.paid = false;
        return;
      }
      PayNow(kind, unit, info);
    });
  }
}

}  // namespace

void MediationAds::SetKey(const std::string& key) { Net().key = key; }
bool MediationAds::hasKey() { return !Net().key.empty(); }

void MediationAds::SetHasUserConsent(bool consent) { Net().userConsent = consent; }
bool MediationAds::hasUserConsent() { return Net().userConsent; }

void MediationAds::Initialise() {
  Network& n = Net();
  if (n.initialising || n.initialised) return;
  n.initialising = true;
  engine::Debug::Log(std::string("Mediation network: initialising (") + Personalisation() + " ads)");
  Later(Behaviour().initDelay, [] {
    Network& net = Net();
    net.initialising = false;
    net.initialised = true;
    engine::Debug::Log("Mediation network: initialised");
    // Runs after the flag is set, so a listener can call Load at once without being turned away.
    net.initialisedEvent.Invoke();
  });
}

bool MediationAds::IsInitialised() { return Net().initialised; }
AdListeners<>& MediationAds::Initialised() { return Net().initialisedEvent; }
MediationEvents& MediationAds::Events(AdKind kind) { return Net().events[size_t(kind)]; }
AdListeners<const MediationAdInfo&>& MediationAds::ImpressionReports() { return Net().impressions; }

void MediationAds::Load(AdKind kind, const std::string& unit) {
  Network& n = Net();
  // Recorded before the checks below, so a call that is then ignored still counts as a request.
  n.loadRequests.push_back({AdKindName(kind), unit});
  n.mutedAtLoads.push_back(n.muted);
  auto& slot = n.fullScreen[{kind, unit}];
  // Ignored calls raise no event: a load before initialisation, a repeat while one is pending, or
  // one while an ad is waiting to be shown.
  if (!n.initialised || slot.loading || slot.ready) return;
  slot.loading = true;
  const FormatBehaviour& f = Behaviour().format(kind);
  // The first reason that applies wins: configured error, empty unit, then the fill draw. An empty
  // string means success.
  std::string error = !f.loadError.empty() ? f.loadError : unit.empty() ? "No ad unit" : DrawFill(f) ? "" : "No fill";
  Later(f.loadDelay, [kind, unit, error] {
    auto& s = Net().fullScreen[{kind, unit}];
    s.loading = false;
    if (error.empty()) {
      s.ready = true;
      Net().events[size_t(kind)].loaded.Invoke(unit, Info(kind, unit));
    } else {
      // The code is chosen by the text, so a configured loadError of "No fill" also reports 204;
      // other texts give -1.
      Net().events[size_t(kind)].loadFailed.Invoke(unit, MediationError{error == "No fill" ? 204 : -1, error});
    }
  });
}

bool MediationAds::IsReady(AdKind kind, const std::string& unit) {
  Network& n = Net();
  // Uses find so that asking about an unknown unit does not add a slot.
  auto it = n.fullScreen.find({kind, unit});
  return n.initialised && it != n.fullScreen.end() && it->second.ready;
}

void MediationAds::Show(AdKind kind, const std::string& unit, const std::string& /*placement*/,
                        const std::string& /*customData*/) {
  Network& n = Net();
  auto& slot = n.fullScreen[{kind, unit}];
  MediationAdInfo info = Info(kind, unit);
  // Failures are delivered in a later callback, so displayFailed does not run inside Show.
  auto fail = [kind, unit, info](std::string message) {
    Later(0, [kind, unit, info, message] {
      Net().events[size_t(kind)].displayFailed.Invoke(unit, MediationError{-23, message}, info);
    });
  };
  if (!slot.ready) return fail("Ad not ready");
  // Cleared before the display can fail, so a failed show also spends the ad and the unit must be
  // loaded again.
  slot.ready = false;
  const FormatBehaviour& f = Behaviour().format(kind);
  if (!f.displayError.empty()) return fail(f.displayError);
  AdStage::FullScreen ad;
  ad.kind = kind;
  ad.network = Behaviour().name;
  if (kind == AdKind::Rewarded)
    ad.onReward = [kind, unit, info] { Net().events[size_t(kind)].rewardReceived.Invoke(unit, info); };
  ad.onClosed = [kind, unit, info] { Net().events[size_t(kind)].hidden.Invoke(unit, info); };
  if (!AdStage::Get().ShowFullScreen(std::move(ad))) return fail("Another ad is showing");
  engine::Debug::Log(std::string("Mediation network: showing ") + AdKindName(kind) + " (" + Personalisation() + ")");
  // Reached only once the stage has accepted the ad, so a refused show pays nothing.
  Paid(kind, unit);
}

void MediationAds::CreateView(AdKind kind, const std::string& unit, AdPlace place, engine::Color /*background*/) {
  Network& n = Net();
  auto& slot = n.views[{kind, unit}];
  // A repeated call only moves the existing view. It starts no load and records no request, so a
  // view loads once, when it is created.
  if (slot.view != 0) {
    AdStage::Get().MoveView(slot.view, place);
    return;
  }
  slot.view = AdStage::Get().CreateView(kind, Behaviour().name, place);
  n.loadRequests.push_back({AdKindName(kind), unit});
  n.mutedAtLoads.push_back(n.muted);
  const FormatBehaviour& f = Behaviour().format(kind);
  std::string error = !f.loadError.empty() ? f.loadError : unit.empty() ? "No ad unit" : DrawFill(f) ? "" : "No fill";
  Later(f.loadDelay, [kind, unit, error] {
    auto& s = Net().views[{kind, unit}];
    if (error.empty()) {
      s.loaded = true;
      s.paid = false;
      // Refreshed before the event, so a loaded listener that asks ViewVisible already sees the
      // view's new state.
      RefreshView(kind, unit);
      Net().events[size_t(kind)].loaded.Invoke(unit, Info(kind, unit));
    } else {
      s.loaded = false;
      RefreshView(kind, unit);
      Net().events[size_t(kind)].loadFailed.Invoke(unit, MediationError{error == "No fill" ? 204 : -1, error});
    }
  });
}

void MediationAds::ShowView(AdKind kind, const std::string& unit) {
  auto it = Net().views.find({kind, unit});
  if (it == Net().views.end()) return;
  // Remembered even if the load is still pending; the view then appears when it fills. Units
  // without a created view are ignored.
  it->second.wanted = true;
  RefreshView(kind, unit);
}

void MediationAds::HideView(AdKind kind, const std::string& unit) {
  auto it = Net().views.find({kind, unit});
  if (it == Net().views.end()) return;
  it->second.wanted = false;
  RefreshView(kind, unit);
}

bool MediationAds::ViewLoaded(AdKind kind, const std::string& unit) {
  auto it = Net().views.find({kind, unit});
  return it != Net().views.end() && it->second.loaded;
}

bool MediationAds::ViewVisible(AdKind kind, const std::string& unit) {
  auto it = Net().views.find({kind, unit});
  return it != Net().views.end() && AdStage::Get().ViewVisible(it->second.view);
}

void MediationAds::SetMuted(bool muted) { Net().muted = muted; }
bool MediationAds::muted() { return Net().muted; }

std::vector<std::string> MediationAds::LoadedFormats() {
  std::vector<std::string> out;
  for (AdKind k : kAdKinds) {
    bool any = false;
    // Several ready units of one kind add its name once, and the result follows the order of
    // kAdKinds. A full-screen kind drops out when its last ready ad is shown, whereas a hidden
    // view still counts as loaded.
    for (auto& [key, slot] : Net().fullScreen) any = any || (key.first == k && slot.ready);
    for (auto& [key, slot] : Net().views) any = any || (key.first == k && slot.loaded);
    if (any) out.push_back(AdKindName(k));
  }
  return out;
}

const std::vector<std::pair<std::string, std::string>>& MediationAds::LoadRequests() { return Net().loadRequests; }
const std::vector<bool>& MediationAds::MutedAtLoads() { return Net().mutedAtLoads; }

}  // namespace sdk
