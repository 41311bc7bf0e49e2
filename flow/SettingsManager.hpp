#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"

namespace game {

// The settings panel: music and sound switches whose pictures follow the stored values, the vibration
// switch and the privacy-policy link.
class SettingsManager : public engine::Component {
 public:
  // Set when the scene is built. Each switch's picture is the Image on its button's object.
  engine::Ref<engine::Button> musicBtn;
  engine::Ref<engine::Button> soundBtn;
  engine::Ref<engine::Button> vibrateBtn;
  engine::Sprite onSprite;
  engine::Sprite offSprite;
  std::string privacyPolicyUrl;  // a build setting

  void OnEnable() override;

  void CheckPrefs();
  void MusicPressed();
  void SoundPressed();
  void VibratePressed();
  void PrivacyPolicy();
};

}  // namespace game
