#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Screen.hpp"
#include "sdk/AdBehaviour.hpp"
#include "sdk/AdStage.hpp"

namespace sdk {

// A paid impression: the amount in micro-units of the currency.
struct AdAmount {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

struct DirectFault {
  int code = 0;
  std::string message;
};

// A fresh ad request; the stand-in needs nothing in it.
struct AdQuery {};

// Stand-in for the direct ad-network SDK. Behaviour comes from AdBehaviour::Current().direct; state
// belongs to the running app. Every result arrives from the frame loop.
class DirectAds {
 public:
  DirectAds() = delete;
  // The option to pause the app while it is in the background (an iOS matter; kept, not used).
  static void SetPauseInBackground(bool pause);
  // Personalised or non-personalised ads from now on (the consent answer); the log lines of the
  // start and of every show say which.
  static void SetPersonalisedAds(bool personalised);
  static bool personalisedAds();
  static bool pauseInBackground();
  // Initialises after the configured delay, then runs `done`. Later calls run `done` once ready.
  static void Initialise(std::function<void()> done);
  static bool IsInitialised();
  // Every load since the network started: format name and unit, in order (tests).
  static const std::vector<std::pair<std::string, std::string>>& LoadRequests();
};

// A banner view: the standard banner (AdKind::Banner, 320 x 50) or the medium rectangle
// (AdKind::MediumRectangle, 300 x 250). On screen once loaded unless hidden.
class DirectBanner {
 public:
  DirectBanner(std::string unit, AdKind size, AdPlace place);
  void Load(const AdQuery& query);
  void Show();
  void Hide();
  void MoveTo(AdPlace place);
  void Destroy();
  bool loaded() const { return loaded_; }
  bool onScreen() const;
  const std::string& unit() const { return unit_; }

  std::function<void()> onLoaded;
  std::function<void(const DirectFault&)> onLoadFailed;
  std::function<void(const AdAmount&)> onPaid;
  std::function<void()> onOpened;  // the player opened the ad

  // The player taps the view (tests and the window): opens the ad.
  void Open();

 private:
  void Refresh();
  std::string unit_;
  AdKind size_;
  engine::Ref<AdStage> stage_;
  int view_ = 0;
  bool loaded_ = false, hidden_ = false, paid_ = false, destroyed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A loaded interstitial or rewarded ad.
class DirectFullScreen : public std::enable_shared_from_this<DirectFullScreen> {
 public:
  using LoadDone = std::function<void(std::shared_ptr<DirectFullScreen> ad, std::optional<DirectFault> fault)>;
  // Loads one ad of `kind` (Interstitial or Rewarded); `done` gets the ad or the fault.
  static void Load(AdKind kind, const std::string& unit, const AdQuery& query, LoadDone done);
  // Loads one app-open ad for the screen held as `orientation`.
  static void LoadAppOpen(const std::string& unit, engine::ScreenOrientation orientation, const AdQuery& query,
                          LoadDone done);

  // False once shown or destroyed, or when its network has gone.
  bool CanShow() const;
  void Show();
  void Show(std::function<void()> onEarned);
  void Destroy();
  AdKind kind() const { return kind_; }

  std::function<void(const AdAmount&)> onPaid;
  std::function<void()> onClosed;
  std::function<void()> onOpened;
  std::function<void(const DirectFault&)> onShowFailed;

  DirectFullScreen(AdKind kind, std::string unit, engine::Ref<AdStage> stage)
      : kind_(kind), unit_(std::move(unit)), stage_(stage) {}

 private:
  AdKind kind_;
  std::string unit_;
  engine::Ref<AdStage> stage_;
  bool used_ = false;
};

}  // namespace sdk
