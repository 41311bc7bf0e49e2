#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"
#include "sdk/AdBehaviour.hpp"

namespace sdk {

// A list of callbacks for one kind of ad event; later subscriptions run later.
template <class... Args>
class AdListeners {
 public:
  void Add(std::function<void(Args...)> fn) { fns_.push_back(std::move(fn)); }
  void Invoke(Args... args) const {
    auto copy = fns_;
    for (auto& f : copy) f(args...);
  }
  size_t size() const { return fns_.size(); }

 private:
  std::vector<std::function<void(Args...)>> fns_;
};

// Where a banner or medium rectangle sits on the screen.
enum class AdPlace {
  TopLeft,
  TopCenter,
  TopRight,
  Center,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// What the two ad-network stand-ins share: one object kept across scene loads that delivers every
// asynchronous result from the frame loop after its delay (in unscaled time, as a network's clock
// does not stop with the game), and draws the ads: full-screen panels over everything, banner strips
// and medium-rectangle boxes on a canvas above the game's.
class AdStage : public engine::Component {
 public:
  static constexpr float kInterstitialCloseLock = 2;  // seconds before an interstitial can be closed
  static constexpr float kRewardedLength = 5;         // seconds a rewarded video runs to its reward
  static constexpr int kFullScreenOrder = 1000, kBannerOrder = 900;
  // Banner and box sizes in the ad size's own units, and canvas units per such unit.
  static constexpr float kBannerW = 320, kBannerH = 50, kBoxW = 300, kBoxH = 250, kUnitScale = 1.8f;

  struct FullScreen {
    AdKind kind = AdKind::Interstitial;
    std::string network;
    std::function<void()> onReward;  // rewarded: runs once when the video runs to its end
    std::function<void()> onClosed;  // when the player closes it, rewarded or not
  };

  // The stage of the running app, created on first use.
  static AdStage& Get();
  // The stage, when the running app has one; null otherwise.
  static AdStage* Find();
  // True while a full-screen ad covers the game.
  static bool FullScreenShowing();

  // Runs fn from the frame loop `seconds` from now.
  void After(float seconds, std::function<void()> fn);

  // Shows a full-screen ad; false when one is already up.
  bool ShowFullScreen(FullScreen ad);
  bool fullScreenUp() const { return showing_.has_value(); }
  AdKind fullScreenKind() const { return showing_ ? showing_->kind : AdKind::Interstitial; }
  const std::string& fullScreenNetwork() const;
  float fullScreenElapsed() const { return elapsed_; }
  bool closeUnlocked() const;
  bool rewardEarned() const { return rewardEarned_; }
  // The close control's action: ignored while locked.
  void PressClose();

  // Banner strips and medium-rectangle boxes; each has an id.
  int CreateView(AdKind kind, const std::string& network, AdPlace place);
  void SetViewVisible(int id, bool visible);
  void MoveView(int id, AdPlace place);
  void DestroyView(int id);
  bool ViewVisible(int id) const;
  // "banner:<network>", "mrec:<network>" for each view on screen, and "interstitial:<network>" or
  // "rewarded:<network>" for a full-screen ad.
  std::vector<std::string> OnScreen() const;

  void Update() override;

 private:
  struct Due {
    double at;
    unsigned long long seq;
    std::function<void()> fn;
  };
  struct View {
    int id;
    AdKind kind;
    std::string network;
    engine::Ref<engine::GameObject> object;
  };
  engine::GameObject* BannerCanvas();
  void PlaceView(engine::GameObject* go, AdKind kind, AdPlace place);
  void BuildFullScreen();
  void RefreshFullScreen();
  View* FindView(int id);
  const View* FindView(int id) const;

  std::vector<Due> due_;
  unsigned long long seq_ = 0;
  std::optional<FullScreen> showing_;
  float elapsed_ = 0;
  bool rewardEarned_ = false;
  engine::Ref<engine::GameObject> fullScreenCanvas_, bannerCanvas_;
  engine::Ref<engine::Text> closeLabel_, countdown_;
  engine::Ref<engine::Image> progress_, closeImage_;
  engine::Ref<engine::Button> closeButton_;
  std::vector<View> views_;
  int nextView_ = 1;
};

}  // namespace sdk
