/*
 * Leaves a fading duplicate of a line on an object of its own, so the source line can be cleared
 * at once. Leave copies the look and saves the starting gradient; Update then dims the copy and
 * finally destroys its object.
 */
#include "presentation/LineFadeOut.hpp"

#include <algorithm>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace game {

LineFadeOut* LineFadeOut::Leave(engine::App& app, const engine::LineRenderer& line, float duration) {
  engine::GameObject* go = app.CreateGameObject("BrokenLine");
  auto* copy = go->AddComponent<engine::LineRenderer>();
  std::vector<engine::Vector3> world = line.positions();
  // The copy does not share the original's transform, so local points are converted to world
  // points first.
  if (!line.useWorldSpace)
    for (auto& p : world) p = line.transform()->TransformPoint(p);
  copy->SetPositions(world);
  copy->startWidth = line.startWidth;
  copy->endWidth = line.endWidth;
  copy->colorGradient = line.colorGradient;
  copy->sortingOrder = line.sortingOrder;
  auto* fade = go->AddComponent<LineFadeOut>();
  fade->duration = duration;
  fade->start_ = line.colorGradient;
  return fade;
}

void LineFadeOut::Update() {
  elapsed_ += engine::Time::deltaTime();
  // With a duration of 0.3, 0.15 seconds elapsed leaves 0.5; a zero duration ends on the first
  // update.
  float left = duration > 0 ? std::clamp(1 - elapsed_ / duration, 0.0f, 1.0f) : 0;
  if (auto* line = gameObject()->GetComponent<engine::LineRenderer>()) {
    std::vector<engine::GradientAlphaKey> alphas = start_.alphaKeys();
    // Scales the saved starting alphas, not the current ones, which would compound the fade from
    // frame to frame.
    for (auto& k : alphas) k.alpha *= left;
    line->colorGradient.SetKeys(start_.colorKeys(), alphas);
  }
  if (left <= 0) app()->Destroy(gameObject());
}

}  // namespace game
