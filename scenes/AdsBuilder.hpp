#pragma once
#include <string>

#include "engine/App.hpp"
#include "engine/Rendering.hpp"

namespace oneline {

class Game;

// The long-lived ad objects: the memory gate, the mediation client, the interstitial timer and the
// direct-network object (direct client, large banner, front door). Whichever scene starts first brings
// them; while they live, later scenes bring none.
void BuildAds(engine::App& app, Game& game);

// The in-game placement of the play scene: the billboard "InGameAd" below the figure, seen through
// `camera`, and the "GadsmeAdsManager" that drives it.
void BuildInGamePlacement(engine::App& app, engine::Camera* camera, const std::string& placementId);

// The countdown panel, authored into the play scene when the settings ask for it ("ads.countdownPanel").
void BuildAdCountdown(engine::App& app, engine::GameObject* canvas);

}  // namespace oneline
