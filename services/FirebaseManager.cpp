#include "services/FirebaseManager.hpp"

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Json.hpp"

namespace game {

engine::Ref<FirebaseManager> FirebaseManager::Instance;

int64_t FirebaseManager::AdmobCounter = 0;
int64_t FirebaseManager::AdTimer = 20;
int64_t FirebaseManager::InGameAdTimer = 20;
int64_t FirebaseManager::InGameAdTimer2 = 20;
int64_t FirebaseManager::AdLevel = 2;
int64_t FirebaseManager::Lvlprogress = 1;

void FirebaseManager::Awake() {
  // A later copy stays inert rather than removing itself.
  if (Instance) return;
  app()->KeepAcrossSceneLoads(gameObject());
  Instance = this;
}

engine::Expected<bool> FirebaseManager::takeStrFun(const std::string& jsonString) {
  if (jsonString.empty()) {
    levelList.reset();
    return true;
  }
  auto parsed = engine::FromJson<LevelData>(jsonString, "remote value \"levels\"");
  if (!parsed) return engine::Expected<bool>::Error(parsed.error());
  levelList = std::move(*parsed);
  return true;
}

void FirebaseManager::ResetDefaults() {
  AdmobCounter = 0;
  AdTimer = 20;
  InGameAdTimer = 20;
  InGameAdTimer2 = 20;
  AdLevel = 2;
  Lvlprogress = 1;
}

}  // namespace game
