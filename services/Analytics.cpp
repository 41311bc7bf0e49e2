/*
 * Starts the game-analytics SDK from the first instance to awake, which then stays across scene
 * loads; a later one destroys its own object before reaching that point. If the SDK throws, the
 * game goes on with a warning in the log.
 */
#include "services/Analytics.hpp"

#include <exception>
#include <string>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "sdk/game_analytics/GameEvents.hpp"

namespace game {

engine::Ref<Analytics> Analytics::inst;

void Analytics::Awake() {
  if (inst && inst.get() != this) {
    app()->Destroy(gameObject());
    return;
  }
  inst = this;
  app()->KeepAcrossSceneLoads(gameObject());
  try {
    sdk::GameEvents::Initialize();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + e.what());
  } catch (...) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + "unknown failure");
  }
}

}  // namespace game
