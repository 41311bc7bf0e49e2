#pragma once
#include "engine/Component.hpp"

namespace game {

// Turns a UI button into a lock that opens by watching a rewarded video to its end. The unlock is
// stored under the button object's own name, so buttons named alike share it; an unlocked lock, or any
// lock on a device without ads, switches its object off.
class RewardedVideoAdCaller : public engine::Component {
 public:
  bool isUnlock = false;  // true: a lock (hidden once unlocked); false: the reward does nothing

  void Start() override;
  void WatchRewardedVideo();
  void VideoWatches();
};

}  // namespace game
