/*
 * Creates the long-lived service objects and then the ads through BuildAds. The analytics key
 * comes straight from the raw settings JSON.
 */
#include "scenes/ServicesBuilder.hpp"

#include "scenes/AdsBuilder.hpp"
#include "scenes/Game.hpp"
#include "services/AMAnalytics.hpp"
#include "services/Analytics.hpp"
#include "services/FirebaseManager.hpp"

using namespace game;

namespace oneline {

void BuildServices(engine::App& app, Game& game) {
  engine::GameObject* metrics = app.CreateGameObject("AMAnalytics");
  auto* am = metrics->AddComponent<AMAnalytics>();
  const auto& raw = game.settings().raw;
  // Each contains check must come first, because indexing a const JSON object with an absent key
  // is undefined. An absent or non-string key leaves apiKey as the component set it.
  if (raw.contains("appMetrics") && raw["appMetrics"].is_object() && raw["appMetrics"].contains("apiKey") &&
      raw["appMetrics"]["apiKey"].is_string())
    am->apiKey = raw["appMetrics"]["apiKey"].get<std::string>();
  app.CreateGameObject("Analytics")->AddComponent<Analytics>();
  app.CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  BuildAds(app, game);
}

}  // namespace oneline
