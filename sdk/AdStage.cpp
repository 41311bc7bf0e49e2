/*
 * Draws the ads and runs their delayed callbacks from one object that outlives scene loads. At
 * most one full-screen ad is up at a time: ShowFullScreen builds it, Update advances its clock,
 * and PressClose removes it. Banners and boxes are separate views on a shared canvas, addressed by
 * the id CreateView returned. Reward and close callbacks go through After, so they run from Update
 * and not in the middle of a change to the stage.
 */
#include "sdk/AdStage.hpp"

#include <algorithm>
#include <cmath>

#include "engine/App.hpp"
#include "engine/Time.hpp"
#include "engine/UiFactory.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// A type of its own gives the stage reference its own entry in StandIns.
struct LiveStage {
  engine::Ref<AdStage> stage;
};
engine::Ref<AdStage>& Live() { return StandIns::Current().Of<LiveStage>().stage; }

// Kept across scene loads, so an ad stays up when the scene beneath it changes.
GameObject* KeptCanvas(engine::App& app, const char* name, int order) {
  GameObject* go = app.CreateGameObject(name);
  app.KeepAcrossSceneLoads(go);
  go->AddComponent<engine::Canvas>()->sortingOrder = order;
  return go;
}

// Anchors are fractions of the parent with y up: {0, 0} is the bottom left corner and {1, 1} the
// top right.
Vector2 Anchor(AdPlace place) {
  switch (place) {
    case AdPlace::TopLeft:
      return {0, 1};
    case AdPlace::TopCenter:
      return {0.5f, 1};
    case AdPlace::TopRight:
      return {1, 1};
    case AdPlace::Center:
      return {0.5f, 0.5f};
    case AdPlace::CenterLeft:
      return {0, 0.5f};
    case AdPlace::CenterRight:
      return {1, 0.5f};
    case AdPlace::BottomLeft:
      return {0, 0};
    case AdPlace::BottomCenter:
      return {0.5f, 0};
    case AdPlace::BottomRight:
      return {1, 0};
  }
  return {0.5f, 0};
}

const Color kAdInk{0.10f, 0.11f, 0.16f, 1};
const Color kAdPaper{0.97f, 0.95f, 0.86f, 1};
const Color kAdMark{0.98f, 0.76f, 0.18f, 1};

}  // namespace

// Creates the stage on first use, or again when the stored one is gone or belongs to another App.
// It needs a current App; Find is the call that tolerates having none.
AdStage& AdStage::Get() {
  if (AdStage* s = Find()) return *s;
  auto& app = engine::App::Current();
  GameObject* go = app.CreateGameObject("AdStage");
  app.KeepAcrossSceneLoads(go);
  Live() = go->AddComponent<AdStage>();
  return *Live();
}

AdStage* AdStage::Find() {
  if (!engine::App::HasCurrent()) return nullptr;
  AdStage* s = Live().get();
  return s && s->app() == &engine::App::Current() ? s : nullptr;
}

bool AdStage::FullScreenShowing() {
  AdStage* s = Find();
  return s && s->fullScreenUp();
}

// Uses unscaled time, so a changed time scale does not hold callbacks back. A negative delay
// counts as zero, and seq_ records the order of requests for entries due at the same moment.
void AdStage::After(float seconds, std::function<void()> fn) {
  due_.push_back({engine::Time::unscaledTime() + std::max(0.0f, seconds), seq_++, std::move(fn)});
}

void AdStage::Update() {
  if (showing_) {
    elapsed_ += engine::Time::unscaledDeltaTime();
    // The flag makes the reward fire once. Its zero delay is queued before due_ is scanned below,
    // so the callback runs in this same Update.
    if (showing_->kind == AdKind::Rewarded && !rewardEarned_ && elapsed_ >= kRewardedLength) {
      rewardEarned_ = true;
      if (showing_->onReward) After(0, showing_->onReward);
    }
    RefreshFullScreen();
  }
  const double now = engine::Time::unscaledTime();
  // Due entries leave due_ before any of them runs, because a callback may call After and grow the
  // vector under the iterator. What a callback adds waits for a later Update.
  std::vector<Due> ready;
  for (auto it = due_.begin(); it != due_.end();) {
    if (it->at <= now + 1e-9) {
      ready.push_back(std::move(*it));
      it = due_.erase(it);
    } else {
      ++it;
    }
  }
  // Entries at (2.0, seq 5), (1.5, seq 7) and (2.0, seq 3) run as 7, 3, 5. The seq comparison is
  // needed because std::sort does not keep equal elements in order.
  std::sort(ready.begin(), ready.end(),
            [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
  for (auto& d : ready) d.fn();
}

// The static string gives the returned reference something lasting to point to when no ad is up.
const std::string& AdStage::fullScreenNetwork() const {
  static const std::string none;
  return showing_ ? showing_->network : none;
}

// A rewarded ad can be closed from the start, at the cost of the reward. Interstitial and app-open
// ads stay locked until kInterstitialCloseLock seconds have passed.
bool AdStage::closeUnlocked() const {
  if (!showing_) return false;
  return showing_->kind == AdKind::Rewarded || elapsed_ >= kInterstitialCloseLock;
}

// Returns false while another ad is up; the refused ad is dropped and neither of its callbacks is
// queued. showing_ must be set before BuildFullScreen, which reads the kind and network from it.
bool AdStage::ShowFullScreen(FullScreen ad) {
  if (showing_) return false;
  showing_ = std::move(ad);
  elapsed_ = 0;
  rewardEarned_ = false;
  BuildFullScreen();
  RefreshFullScreen();
  return true;
}

void AdStage::PressClose() {
  if (!showing_ || !closeUnlocked()) return;
  // Moved out first, since the reset below destroys the ad that owns it. The callback is queued
  // after any reward already earned, so the reward is delivered before the close, and by then
  // showing_ is empty and a new ad can be shown.
  auto closed = std::move(showing_->onClosed);
  showing_.reset();
  if (GameObject* c = fullScreenCanvas_.get()) app()->Destroy(c);
  fullScreenCanvas_.reset();
  if (closed) After(0, std::move(closed));
}

void AdStage::BuildFullScreen() {
  GameObject* canvas = KeptCanvas(*app(), "AdScreen", kFullScreenOrder);
  fullScreenCanvas_ = canvas;
  const bool rewarded = showing_->kind == AdKind::Rewarded;
  const bool appOpen = showing_->kind == AdKind::AppOpen;
  // The backdrop takes every touch, so nothing behind the ad can be played.
  GameObject* panel = ui::Stretch(canvas, appOpen ? "AppOpenAd" : "AdvertisementPanel");
  ui::Picture(panel, "", kAdInk, true);
  GameObject* mark = ui::Rect(panel, "AdvertisementMark", {0.5f, 1}, {0, -160}, {900, 110});
  ui::Label(mark, "Advertisement", 72, kAdMark, true);
  GameObject* network = ui::Rect(panel, "AdNetworkName", {0.5f, 1}, {0, -270}, {900, 80});
  ui::Label(network, showing_->network, 50, Color::white());
  GameObject* card = ui::Rect(panel, "AdPicture", {0.5f, 0.5f}, {0, 80}, {760, 760});
  ui::Picture(card, "", kAdPaper, false, 60);
  GameObject* star = ui::Rect(card, "AdPictureStar", {0.5f, 0.5f}, {0, 40}, {420, 420});
  ui::Picture(star, rewarded ? "star" : "burst", rewarded ? kAdMark : Color{0.34f, 0.31f, 0.93f, 1});
  GameObject* kind = ui::Rect(card, "AdPictureText", {0.5f, 0}, {0, 110}, {700, 90});
  ui::Label(kind, rewarded ? "Rewarded video" : appOpen ? "Welcome back" : "Interstitial", 56, kAdInk, true);
  // Only a rewarded ad gets the bar and countdown, which is why RefreshFullScreen tests both
  // references before using them.
  if (rewarded) {
    GameObject* bar = ui::Rect(panel, "AdProgressBar", {0.5f, 0.5f}, {0, -420}, {760, 40});
    ui::Picture(bar, "", {0.30f, 0.32f, 0.40f, 1}, false, 20);
    GameObject* fill = ui::Rect(bar, "AdProgress", {0.5f, 0.5f}, {0, 0}, {760, 40});
    progress_ = ui::Picture(fill, "", kAdMark, false, 20);
    progress_->type = engine::Image::Type::Filled;
    progress_->fillAmount = 0;
    GameObject* count = ui::Rect(panel, "AdCountdown", {0.5f, 0.5f}, {0, -520}, {760, 100});
    countdown_ = ui::Label(count, "", 64, Color::white(), true);
  }
  GameObject* close = ui::Rect(panel, "AdCloseButton", {1, 1}, {-110, -110}, {150, 150});
  closeImage_ = ui::Picture(close, "icon_close", Color::white(), true, 45);
  closeButton_ = close->AddComponent<engine::Button>();
  AdStage* self = this;
  engine::Ref<AdStage> ref(self);
  // The listener holds a Ref and tests it, so a click that arrives after the stage is gone does
  // nothing.
  closeButton_->onClick.AddListener([ref] {
    if (ref) ref->PressClose();
  });
  GameObject* label = ui::Rect(panel, "AdCloseLabel", {1, 1}, {-110, -215}, {300, 60});
  closeLabel_ = ui::Label(label, "", 40, Color::white());
}

// Runs once when the ad is built and then on each Update, deriving the whole display from elapsed_
// and rewardEarned_.
void AdStage::RefreshFullScreen() {
  if (!showing_) return;
  const bool unlocked = closeUnlocked();
  if (engine::Button* b = closeButton_.get()) b->interactable = unlocked;
  if (engine::Image* i = closeImage_.get()) i->color = {1, 1, 1, unlocked ? 1.0f : 0.35f};
  if (engine::Text* t = closeLabel_.get()) {
    // Rounding up means a locked button never reads 0: with 2.3 seconds left it says 3, with 0.2
    // left it says 1.
    if (showing_->kind != AdKind::Rewarded)
      t->text = unlocked ? "Close" : "Close in " + std::to_string(int(std::ceil(kInterstitialCloseLock - elapsed_)));
    else
      t->text = rewardEarned_ ? "Close" : "No reward";
  }
  // Capped because elapsed_ keeps growing after the reward is earned.
  if (engine::Image* p = progress_.get()) p->fillAmount = std::min(1.0f, elapsed_ / kRewardedLength);
  if (engine::Text* c = countdown_.get())
    c->text = rewardEarned_ ? "Reward earned"
                            : "Reward in " + std::to_string(int(std::ceil(kRewardedLength - elapsed_))) + " s";
}

// Made on first need and made again if the canvas has been destroyed.
GameObject* AdStage::BannerCanvas() {
  if (!bannerCanvas_) bannerCanvas_ = KeptCanvas(*app(), "AdBannerCanvas", kBannerOrder);
  return bannerCanvas_.get();
}

void AdStage::PlaceView(GameObject* go, AdKind kind, AdPlace place) {
  auto* rt = go->GetComponent<engine::RectTransform>();
  Vector2 a = Anchor(place);
  Vector2 size = rt->sizeDelta;
  rt->anchorMin = rt->anchorMax = a;
  // Inside the screen: the view's edge on the anchor's side touches the screen's edge. A medium
  // rectangle at the bottom leaves room for a banner strip under it.
  float lift = kind == AdKind::MediumRectangle && a.y == 0 ? kBannerH * kUnitScale + 20 : 0;
  // Shifts the centre inward by half the size on the anchored sides. A 100 x 40 view at
  // BottomRight, anchor {1, 0}, gets (-50, 20); at TopLeft, anchor {0, 1}, it gets (50, -20). At
  // the centre both terms are zero.
  Vector2 pos{(0.5f - a.x) * size.x, (0.5f - a.y) * size.y + (a.y == 0 ? lift : 0)};
  go->transform()->localPosition = {pos.x, pos.y, 0};
}

// The new view is placed but hidden, so the caller must call SetViewVisible to show it. Ids come
// from a rising counter, so destroying a view does not free its id for another.
int AdStage::CreateView(AdKind kind, const std::string& network, AdPlace place) {
  const bool box = kind == AdKind::MediumRectangle;
  Vector2 size =
      box ? Vector2{kBoxW * kUnitScale, kBoxH * kUnitScale} : Vector2{kBannerW * kUnitScale, kBannerH * kUnitScale};
  int id = nextView_++;
  GameObject* go = ui::Rect(BannerCanvas(), box ? "AdBox" + std::to_string(id) : "AdBanner" + std::to_string(id),
                            {0.5f, 0}, {0, 0}, size);
  ui::Picture(go, "", kAdPaper, true, 8);
  GameObject* label = ui::Stretch(go, go->name + "Label");
  ui::Label(label, std::string(box ? "Ad 300x250 · " : "Ad 320x50 · ") + network, box ? 38 : 36, kAdInk, true);
  PlaceView(go, kind, place);
  go->SetActive(false);
  views_.push_back({id, kind, network, engine::Ref<GameObject>(go)});
  return id;
}

// The pointer goes into views_, so it must not be kept across CreateView or DestroyView, which can
// move the elements.
AdStage::View* AdStage::FindView(int id) {
  for (auto& v : views_)
    if (v.id == id) return &v;
  return nullptr;
}
const AdStage::View* AdStage::FindView(int id) const {
  for (auto& v : views_)
    if (v.id == id) return &v;
  return nullptr;
}

// An unknown id or a destroyed object is ignored, so late calls for a removed view are harmless.
void AdStage::SetViewVisible(int id, bool visible) {
  if (View* v = FindView(id); v && v->object) v->object->SetActive(visible);
}

void AdStage::MoveView(int id, AdPlace place) {
  if (View* v = FindView(id); v && v->object) PlaceView(v->object.get(), v->kind, place);
}

// Removes both the object and its entry; a second call with the same id finds nothing and returns.
void AdStage::DestroyView(int id) {
  auto it = std::find_if(views_.begin(), views_.end(), [id](const View& v) { return v.id == id; });
  if (it == views_.end()) return;
  if (GameObject* go = it->object.get()) app()->Destroy(go);
  views_.erase(it);
}

bool AdStage::ViewVisible(int id) const {
  const View* v = FindView(id);
  return v && v->object && v->object->activeSelf();
}

// Lists the full-screen ad first, then the visible views in order of creation, each as kind and
// network, such as "rewarded:Test Exchange".
std::vector<std::string> AdStage::OnScreen() const {
  std::vector<std::string> out;
  if (showing_) out.push_back(std::string(AdKindName(showing_->kind)) + ":" + showing_->network);
  for (const auto& v : views_)
    if (v.object && v.object->activeSelf()) out.push_back(std::string(AdKindName(v.kind)) + ":" + v.network);
  return out;
}

}  // namespace sdk
