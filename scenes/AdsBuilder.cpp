/*
 * Creates the ad objects and copies the ids from the settings into their components. BuildAds
 * makes the set that serves the whole run, while BuildInGamePlacement and BuildAdCountdown make
 * objects for one scene. Components are wired by plain field assignment after AddComponent, so
 * whatever runs during their creation sees the fields' own defaults, not the settings.
 */
#include "scenes/AdsBuilder.hpp"

#include "ads/AdCaller.hpp"
#include "ads/Admob.hpp"
#include "ads/AdsIds.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsTimer.hpp"
#include "ads/AdsTimerAllGames.hpp"
#include "ads/AppOpen_Code.hpp"
#include "ads/BigBanner.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "engine/Rendering.hpp"
#include "scenes/Game.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"

using namespace game;

namespace oneline {

namespace {

// The strip that holds the banner's place at the bottom of the screen while a banner is up.
engine::GameObject* BuildBannerDummy(engine::App& app) {
  engine::GameObject* canvas = ui::Canvas(app, "BannerDummyCanvas", 850);
  // The canvas is what is kept across scene loads, and the strip stays with it as its child.
  app.KeepAcrossSceneLoads(canvas);
  engine::GameObject* strip = ui::Rect(canvas, "BannerDummy", {0.5f, 0}, {0, 50}, {1080, 100});
  ui::Picture(strip, "", palette::backgroundAlt);
  strip->SetActive(false);
  return strip;
}

}  // namespace

void BuildAds(engine::App& app, Game& game) {
  // The direct client stands for the whole set: if it lives, nothing below is built again.
  if (Admob::_instance) return;
  const AdSettings& s = game.settings().ads;

  app.CreateGameObject("AdsIds")->AddComponent<AdsIds>();
  // Both the mediation client and the direct client get this same strip, so there is one banner
  // place whichever network fills it.
  engine::Ref<engine::GameObject> dummy(BuildBannerDummy(app));

  auto* mediation = app.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  mediation->maxSdkKey = s.mediationKey;
  mediation->InterstitialAdUnitId_Android = s.mediationInterstitial;
  mediation->RewardedAdUnitId_Android = s.mediationRewarded;
  mediation->BannerAdUnitId = s.mediationBanner;
  mediation->MRecAdUnitId = s.mediationMrec;
  mediation->bannerPosition = sdk::AdPlace::BottomCenter;
  mediation->BannerDummy = dummy;

  app.CreateGameObject("AdsTimerAllGames")->AddComponent<AdsTimerAllGames>();

  engine::GameObject* directObject = app.CreateGameObject("Admob");
  app.KeepAcrossSceneLoads(directObject);
  // The large banner, the app-open component, the direct client and the caller share one object,
  // so keeping that object keeps all four.
  auto* big = directObject->AddComponent<BigBanner>();
  big->test_bannerID = s.directTest.bigBanner;
  big->bannerID = s.directProduction.bigBanner;
  big->adsPosition = sdk::AdPlace::Center;  // in the free middle of the complete and failure panels
  // Before the direct client, which finds it on their object when it is created.
  auto* appOpen = directObject->AddComponent<AppOpen_Code>();
  appOpen->AppOpenId = s.appOpenId;
  auto* direct = directObject->AddComponent<Admob>();
  direct->isTestIdOn = s.isTestIdOn;
  // Test and production ids are both handed over, together with the isTestIdOn switch, rather than
  // being chosen here.
  direct->test_bannerID = s.directTest.banner;
  direct->test_interstitialID = s.directTest.interstitial;
  direct->test_rewardID = s.directTest.rewarded;
  direct->bannerID = s.directProduction.banner;
  direct->interstitialID = s.directProduction.interstitial;
  direct->rewardID = s.directProduction.rewarded;
  direct->adPosition = sdk::AdPlace::BottomCenter;
  direct->BannerDummy = dummy;
  directObject->AddComponent<AdCaller>();
}

void BuildInGamePlacement(engine::App& app, engine::Camera* camera, const std::string& placementId) {
  // A small billboard in the world, below the figure: under the bottom buttons, above the banner.
  engine::GameObject* board = app.CreateGameObject("InGameAd");
  board->transform()->localPosition = {0, -8.2f, 0};
  auto* picture = board->AddComponent<engine::SpriteRenderer>();
  picture->sprite.name = "ingame_billboard";
  picture->size = {4.4f, 1.3f};
  picture->sortingOrder = -5;
  auto* image = board->AddComponent<sdk::PlacementImage>();
  image->placementId = placementId;
  // Copied from the sprite so that the placement and the picture cover the same area; change the
  // size on the sprite above.
  image->size = picture->size;

  auto* manager = app.CreateGameObject("GadsmeAdsManager")->AddComponent<GadsmeAdsManager>();
  manager->_mainCamera = camera;
  manager->rawImg = image;
}

void BuildAdCountdown(engine::App& app, engine::GameObject* canvas) {
  // The timer sits on an object of its own, apart from the panel, so hiding the panel doesn't
  // deactivate the timer.
  engine::GameObject* holder = app.CreateGameObject("AdsTimer");
  auto* timer = holder->AddComponent<AdsTimer>();
  engine::GameObject* panel = ui::Rect(canvas, "AdTimerPanel", {0.5f, 1}, {0, -420}, {520, 120});
  ui::Picture(panel, "", palette::scrim, false, 40);
  engine::GameObject* text = ui::Stretch(panel, "AdTimerText");
  ui::Label(text, "Ad in 3", 64, engine::Color::white(), true);
  panel->SetActive(false);
  timer->AdTimerPanel = panel;
}

}  // namespace oneline
