#include "engine/Tween.hpp"

namespace engine {
void TweenManager::Update(float, float) {}
void TweenManager::KillAll() {}
}  // namespace engine
