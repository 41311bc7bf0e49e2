#pragma once
#include <functional>
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"

namespace sdk {

struct PlacementImpression {
  std::string placementId;
};

// Stand-in for the in-game ad-placement SDK: ads drawn inside the game world, seen through a camera
// the game hands over. State belongs to the running app and lasts across scene loads; behaviour
// comes from AdBehaviour::Current().inGame. Every result arrives from the frame loop.
class InGameAds {
 public:
  static constexpr float kImpressionSeconds = 10;  // on screen this long makes one impression

  InGameAds() = delete;
  static void SetCamera(engine::Camera* camera);
  static engine::Camera* camera();
  // Initialises after the configured delay; later calls do nothing.
  static void Initialise();
  static bool IsInitialised();
  // Impression listeners, in subscription order; a token unsubscribes.
  static int SubscribeImpression(std::function<void(const PlacementImpression&)> handler);
  static void UnsubscribeImpression(int token);
  static int impressions();  // impressions made in the running app (tests, state)

  // Called by a placement when it has been on screen for an impression's length.
  static void Impression(const std::string& placementId);
};

// The image that shows one placement: a framed billboard, drawn by the sprite renderers on its
// object and below, in world space. It is on screen while enabled.
class PlacementImage : public engine::Component {
 public:
  std::string placementId;
  engine::Vector2 size{4.4f, 1.3f};  // world units of the billboard, centred on the object

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Enabled, its object shown, the SDK initialised, inside the camera's view and not under a
  // full-screen ad.
  bool visible() const;
  float visibleSeconds() const { return visibleSeconds_; }

 private:
  void ShowRenderers(bool on);
  float visibleSeconds_ = 0;
};

}  // namespace sdk
