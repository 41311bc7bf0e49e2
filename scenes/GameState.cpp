#include "scenes/GameState.hpp"

#include "board/OneLineLevel.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/OneLineAudio.hpp"
#include "scenes/PlayScene.hpp"
#include "sdk/vibration/Vibrator.hpp"

using namespace game;

namespace oneline {
using engine::Json;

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
  s->ClearOneShots();
  return j;
}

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

// The build index Game registers the play scene under.
constexpr int kPlaySceneIndex = 1;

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
  Json active = Json::array();
  for (const char* name : PlaySceneObjectNames())
    if (app.Find(name)) active.push_back(name);
  s["active"] = active;
  Json prefs = Json::object();
  for (auto& e : engine::Prefs::Store().Entries()) prefs[e.key] = e.value;
  s["prefs"] = prefs;
  s["vibrations"] = sdk::Vibrator::GetSystemService().durations();
  s["audio"] = CaptureAudio(app);
  Json log = Json::array();
  for (auto& l : engine::Debug::Record()) log.push_back(l.text);
  s["log"] = log;
  s["frames"] = app.frameCount();
  s["time"] = app.time();
  return s;
}

}  // namespace oneline
