/*
 * Measures how long each placement picture is in the camera's view and reports an impression for
 * every kImpressionSeconds gathered. PlacementImage::Update adds up the time while visible()
 * holds, then calls InGameAds::Impression, which counts it and tells the subscribers. Both a
 * camera and a finished Initialise are needed before any time counts. The shared state is tied to
 * the ad stage and starts anew with another stage.
 */
#include "sdk/ingame_ads/InGameAds.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "sdk/AdBehaviour.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

struct Placements {
  engine::Ref<AdStage> stage;
  engine::Ref<engine::Camera> camera;
  bool initialising = false, initialised = false;
  int impressions = 0, nextToken = 1;
  std::vector<std::pair<int, std::function<void(const PlacementImpression&)>>> listeners;
};

// The SDK's state for the running app, which the ad stage stands for.
Placements& State() {
  Placements& state = StandIns::Current().Of<Placements>();
  AdStage& stage = AdStage::Get();
  // A different stage discards everything held for the old one: camera, flags, count, listeners
  // and tokens. The stage is recorded after the reset, which would otherwise clear it.
  if (state.stage.get() != &stage) {
    state = Placements{};
    state.stage = &stage;
  }
  return state;
}

void ForEachRenderer(engine::GameObject* go, const std::function<void(engine::SpriteRenderer&)>& fn) {
  for (engine::SpriteRenderer* r : go->GetComponents<engine::SpriteRenderer>()) fn(*r);
  for (engine::Transform* child : go->transform()->children()) ForEachRenderer(child->gameObject(), fn);
}

}  // namespace

void InGameAds::SetCamera(engine::Camera* camera) { State().camera = camera; }
engine::Camera* InGameAds::camera() { return State().camera.get(); }

void InGameAds::Initialise() {
  Placements& s = State();
  // The initialising flag covers the delay, so a second call during the wait does not schedule a
  // second start.
  if (s.initialised || s.initialising) return;
  s.initialising = true;
  engine::Debug::Log("In-game ads: initialising");
  AdStage::Get().After(AdBehaviour::Current().inGame.initDelay, [] {
    Placements& st = State();
    st.initialising = false;
    st.initialised = true;
    engine::Debug::Log("In-game ads: initialised");
  });
}

bool InGameAds::IsInitialised() { return State().initialised; }

int InGameAds::SubscribeImpression(std::function<void(const PlacementImpression&)> handler) {
  Placements& s = State();
  // Tokens count up from 1 and are not reused while the stage lasts, so an old token cannot remove
  // a newer handler.
  int token = s.nextToken++;
  s.listeners.push_back({token, std::move(handler)});
  return token;
}

void InGameAds::UnsubscribeImpression(int token) {
  if (!AdStage::Find()) return;  // the app is going: nothing left to unsubscribe from
  auto& l = State().listeners;
  std::erase_if(l, [token](const auto& e) { return e.first == token; });
}

int InGameAds::impressions() { return State().impressions; }

void InGameAds::Impression(const std::string& placementId) {
  Placements& s = State();
  ++s.impressions;
  // Handlers run from a copy, because one that subscribes or unsubscribes would change the vector
  // during the loop. A handler removed during this round is therefore still called in it.
  auto listeners = s.listeners;
  for (auto& [token, fn] : listeners) fn(PlacementImpression{placementId});
}

void PlacementImage::ShowRenderers(bool on) {
  if (engine::GameObject* go = gameObject()) ForEachRenderer(go, [on](engine::SpriteRenderer& r) { r.SetEnabled(on); });
}

void PlacementImage::OnEnable() { ShowRenderers(true); }
void PlacementImage::OnDisable() { ShowRenderers(false); }

bool PlacementImage::visible() const {
  if (!isActiveAndEnabled() || !InGameAds::IsInitialised() || AdStage::FullScreenShowing()) return false;
  engine::Camera* cam = InGameAds::camera();
  if (!cam || !cam->isActiveAndEnabled()) return false;
  // In screen pixels, as the camera films it.
  engine::Vector2 p = cam->WorldToScreenPoint(transform()->position()).xy();
  engine::Vector2 screen = cam->app()->screenSize();
  // Half the picture's size in screen pixels: a width of 2 at 100 pixels per unit gives halfW =
  // 100.
  const float ppu = cam->PixelsPerUnit(), halfW = size.x * ppu / 2, halfH = size.y * ppu / 2;
  // Any overlap with the screen is enough. With halfW = 100, a centre at x = -50 still counts,
  // while one at -100 does not.
  return p.x > -halfW && p.x < screen.x + halfW && p.y > -halfH && p.y < screen.y + halfH;
}

void PlacementImage::Update() {
  // Time out of view pauses the sum without clearing it, so several short views can add up to one
  // impression.
  if (!visible()) return;
  // The SDK's own clock: it goes on when the game's time is slowed or stopped.
  visibleSeconds_ += engine::Time::unscaledDeltaTime();
  // The small tolerance keeps rounding in the summed frame times from delaying an impression by a
  // frame.
  if (visibleSeconds_ + 1e-4f >= InGameAds::kImpressionSeconds) {
    // Subtracting instead of zeroing carries the excess over: 0.02 seconds too many count towards
    // the next impression. One frame reports at most one impression, however long it was.
    visibleSeconds_ -= InGameAds::kImpressionSeconds;
    InGameAds::Impression(placementId);
  }
}

}  // namespace sdk
