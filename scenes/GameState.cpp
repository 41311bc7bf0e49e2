/*
 * Turns the running game into one JSON tree. CaptureState is the root: it reads the play scene's
 * manager, the figure on the board, the stored preferences and the log, and calls the other
 * Capture functions for audio, shapes, ads and debug lines. Missing objects are reported as null,
 * false or an empty array, so a capture also works in a scene without a manager. Capturing has one
 * side effect: the one-shot lists of the audio sources are emptied, so two captures in a row
 * differ there. SceneSettled tells a caller when the figure is in place and worth capturing.
 */
#include "scenes/GameState.hpp"

#include "ads/AdConsent.hpp"
#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsTimerAllGames.hpp"
#include "ads/AppOpen_Code.hpp"
#include "ads/BigBanner.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "ads/RewardedVideoAdCaller.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/DebugLines.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Spline.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/OneLineAudio.hpp"
#include "scenes/PlayScene.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/ads_direct/DirectAds.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"
#include "sdk/ingame_ads/InGameAds.hpp"
#include "sdk/vibration/Vibrator.hpp"

using namespace game;

namespace oneline {
using engine::Json;

// Gives null for a source that is gone, while a source without a clip still gives an object whose
// "clip" is null.
static Json SourceState(const engine::Ref<engine::AudioSource>& ref) {
  engine::AudioSource* s = ref.get();
  if (!s) return nullptr;
  Json j;
  j["clip"] = s->clip ? Json(s->clip->name) : Json(nullptr);
  j["playing"] = s->isPlaying();
  j["loop"] = s->loop();
  j["mute"] = s->mute();
  Json shots = Json::array();
  for (auto& o : s->oneShots()) shots.push_back(o.clip);
  j["oneShots"] = shots;
  // Cleared only after the names are copied to "oneShots"; without this, the next capture would
  // report the same sounds again.
  s->ClearOneShots();
  return j;
}

// Without a sound player the result is null and no list is cleared. Calling this directly consumes
// the one-shots that a later CaptureState would have shown.
Json CaptureAudio(engine::App&) {
  OneLineAudio* a = OneLineAudio::inst.get();
  if (!a) return nullptr;
  Json j;
  j["music"] = SourceState(a->musicSource);
  j["sound"] = SourceState(a->soundSource);
  j["timer"] = SourceState(a->TimerSource);
  j["levelStart"] = SourceState(a->lvlStart);
  return j;
}

// Drops z, so points that differ only in depth look the same in the snapshot.
static Json Point(engine::Vector3 p) { return Json::array({p.x, p.y}); }

Json CaptureShapes(engine::App& app) {
  Json out = Json::array();
  for (engine::ShapeOutline* shape : app.FindObjectsOfType<engine::ShapeOutline>()) {
    const engine::ShapeSpline& spline = shape->spline();
    Json points = Json::array();
    // These are the spline's own points; "position" below has to be added by a reader who wants to
    // place the shape. The built polyline is reported by its size alone.
    for (int i = 0; i < spline.GetPointCount(); ++i) points.push_back(Point(spline.GetPosition(i)));
    out.push_back({{"name", shape->gameObject()->name},
                   {"position", Point(shape->transform()->position())},
                   {"points", points},
                   {"built", shape->builtPoints().size()}});
  }
  return out;
}

Json CaptureSplineAnchors(engine::App& app) {
  Json out = Json::array();
  for (engine::SplineAnchor* anchor : app.FindObjectsOfType<engine::SplineAnchor>())
    out.push_back({{"name", anchor->gameObject()->name},
                   {"percent", anchor->percent()},
                   {"position", Point(anchor->transform()->position())}});
  return out;
}

Json CaptureDebugLines(const engine::App& app) {
  Json out = Json::array();
  for (const auto& l : app.debugLines().lines())
    out.push_back({{"from", Point(l.from)}, {"to", Point(l.to)}, {"color", l.color.ToHex()}, {"until", l.until}});
  return out;
}

// The stage guards the SDK queries: each "stage &&" or "stage ?" is tested first, so the static
// SDK calls it guards are not made when no stage is found, and the field falls back to false, 0 or
// an empty array.
Json CaptureAds(engine::App& app) {
  Json j;
  sdk::AdStage* stage = sdk::AdStage::Find();
  j["onScreen"] = stage ? Json(stage->OnScreen()) : Json::array();
  Json mediation;
  AdsManager* m = AdsManager::instance.get();
  mediation["present"] = m != nullptr;
  mediation["isMaxInitialized"] = m && m->isMaxInitialized;
  mediation["loaded"] = stage ? Json(sdk::MediationAds::LoadedFormats()) : Json::array();
  mediation["isBannerShowing"] = m && m->isBannerShowing;
  mediation["isMrecShowing"] = m && m->isMrecShowing;
  mediation["personalised"] = stage && sdk::MediationAds::hasUserConsent();
  mediation["waitsForConsent"] = m && m->waitsForConsent;
  j["mediation"] = mediation;
  Json direct;
  Admob* a = Admob::_instance.get();
  direct["present"] = a != nullptr;
  direct["initialized"] = stage && sdk::DirectAds::IsInitialised();
  Json loaded = Json::array();
  // The ad objects are static and may be null on their own, so each is tested before it is asked.
  // All four, the big banner included, are listed only while the Admob object exists.
  if (a) {
    if (Admob::bannerView && Admob::bannerView->loaded()) loaded.push_back("banner");
    if (Admob::interstitial && Admob::interstitial->CanShow()) loaded.push_back("interstitial");
    if (Admob::rewardedAd && Admob::rewardedAd->CanShow()) loaded.push_back("rewarded");
    if (BigBanner::bannerView && BigBanner::bannerView->loaded()) loaded.push_back("mrec");
  }
  direct["loaded"] = loaded;
  direct["isPausedDuetoAd"] = a && a->isPausedDuetoAd;
  direct["personalised"] = stage && sdk::DirectAds::personalisedAds();
  direct["waitsForConsent"] = a && a->waitsForConsent;
  j["direct"] = direct;
  j["rewardPending"] = m && bool(m->_rewarded);
  // True only while a full-screen ad is still up; once it closes this turns false, even if the
  // reward was earned.
  j["rewardEarned"] = stage && stage->fullScreenUp() && stage->rewardEarned();
  AdsTimerAllGames* t = AdsTimerAllGames::instance.get();
  // Null means there is no timer object, which a plain false would hide. timeLeft below is static
  // and is reported either way.
  j["isShowAd"] = t ? Json(t->isShowAd) : Json(nullptr);
  j["TimerOn"] = t ? Json(t->TimerOn) : Json(nullptr);
  j["timeLeft"] = AdsTimerAllGames::timeLeft;
  j["AdmobCount"] = engine::Prefs::GetInt("AdmobCount");
  j["canRequestAds"] = AdConsent::CanRequestAds();

  Json appOpen;
  // Reached through Admob, so without an Admob object the app-open part reports "present" false
  // even if such an ad object exists.
  AppOpen_Code* o = a ? a->_appOpen.get() : nullptr;
  appOpen["present"] = o != nullptr;
  appOpen["loaded"] = o && o->_ad != nullptr;
  appOpen["usable"] = o && o->IsAppOpenAdTimedOut();
  appOpen["isShowingAd"] = o && o->isShowingAd;
  appOpen["APPopendelay"] = o && o->APPopendelay;
  appOpen["firstTimeAppOpen"] = engine::Prefs::GetInt("firstTimeAppOpen");
  appOpen["clockAdvanced"] = app.localClockOffset();
  j["appOpen"] = appOpen;

  Json inGame;
  GadsmeAdsManager* g = GadsmeAdsManager::intance.get();
  sdk::PlacementImage* img = g ? g->rawImg.get() : nullptr;
  inGame["present"] = g != nullptr;
  inGame["initialized"] = stage && sdk::InGameAds::IsInitialised();
  inGame["shown"] = img && img->isActiveAndEnabled();
  inGame["visible"] = img && img->visible();
  inGame["impressions"] = stage ? sdk::InGameAds::impressions() : 0;
  j["inGame"] = inGame;

  // Every rewarded-unlock lock in the scene, shown or not, with its stored unlock.
  Json locks = Json::array();
  // The argument true brings in the inactive locks. A lock's object name is also its preference
  // key, so renaming the object detaches it from its stored unlock; only the value 1 counts as
  // unlocked.
  for (RewardedVideoAdCaller* l : app.FindObjectsOfType<RewardedVideoAdCaller>(true)) {
    const std::string& name = l->gameObject()->name;
    locks.push_back(
        {{"name", name}, {"active", l->gameObject()->activeSelf()}, {"unlocked", engine::Prefs::GetInt(name) == 1}});
  }
  j["locks"] = locks;
  return j;
}

// The build index Game registers the play scene under.
constexpr int kPlaySceneIndex = 1;

// Three cases: a pending load is never settled, a scene other than the play scene is settled at
// once, and the play scene waits until its manager exists and holds a level.
bool SceneSettled(engine::App& app) {
  if (app.sceneLoadPending()) return false;
  if (app.activeSceneIndex() != kPlaySceneIndex) return true;
  OneLineManager* m = OneLineManager::inst.get();
  return m && m->level;
}

Json CaptureState(engine::App& app) {
  Json s;
  s["scene"] = app.activeSceneIndex();
  OneLineManager* m = OneLineManager::inst.get();
  s["levelIndex"] = m ? Json(m->levelIndex) : Json(nullptr);
  s["levelText"] = m && m->levelText ? Json(m->levelText->text) : Json(nullptr);
  s["progressFill"] = m && m->fillerImg ? Json(m->fillerImg->fillAmount) : Json(nullptr);
  OneLineLevel* level = m ? m->level.get() : nullptr;
  if (level) {
    // Holds the indices of the completed paths, not a count: with four paths of which the first
    // and third are done, "edges" is 4 and "traced" is [0, 2].
    Json traced = Json::array();
    for (size_t i = 0; i < level->paths.size(); ++i)
      if (level->paths[i].isCompleted) traced.push_back(i);
    s["figure"] = {{"allCompleted", level->allCompleted},
                   {"isUpdating", level->isUpdating},
                   {"ind", level->ind},
                   {"edges", level->paths.size()},
                   {"traced", traced}};
  } else {
    s["figure"] = nullptr;
  }
  // Keeps the order of PlaySceneObjectNames; a name that is not found is simply left out.
  Json active = Json::array();
  for (const char* name : PlaySceneObjectNames())
    if (app.Find(name)) active.push_back(name);
  s["active"] = active;
  Json prefs = Json::object();
  // The entries become keys of one object, so a reader looks a preference up by its name.
  for (auto& e : engine::Prefs::Store().Entries()) prefs[e.key] = e.value;
  s["prefs"] = prefs;
  s["vibrations"] = sdk::Vibrator::GetSystemService().durations();
  s["audio"] = CaptureAudio(app);
  s["shapes"] = CaptureShapes(app);
  s["splineAnchors"] = CaptureSplineAnchors(app);
  s["debugLines"] = CaptureDebugLines(app);
  s["ads"] = CaptureAds(app);
  Json log = Json::array();
  // Copies the text of every recorded line and leaves the record as it is, so later captures
  // repeat the earlier lines.
  for (auto& l : engine::Debug::Record()) log.push_back(l.text);
  s["log"] = log;
  s["frames"] = app.frameCount();
  s["time"] = app.time();
  return s;
}

}  // namespace oneline
