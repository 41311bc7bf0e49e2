/*
 * Holds one low-memory subscription from Start until the component is disabled.
 */
#include "flow/LowMemoryHandler.hpp"

#include "engine/Application.hpp"

namespace game {

void LowMemoryHandler::Start() {
  // The token test keeps a repeated Start from subscribing twice.
  if (token_ <= 0) token_ = engine::Application::SubscribeLowMemory(&LowMemoryHandler::HandleLowMemory);
}

void LowMemoryHandler::OnDisable() {
  if (token_ > 0) engine::Application::UnsubscribeLowMemory(token_);
  token_ = 0;
}

void LowMemoryHandler::HandleLowMemory() {
  engine::QualitySettings::SetQualityLevel(0);
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace game
