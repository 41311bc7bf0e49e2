#include "flow/SettingsManager.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "flow/Preferences.hpp"
#include "presentation/OneLineAudio.hpp"

namespace game {

namespace {

void ShowSwitch(const engine::Ref<engine::Button>& button, bool on, const engine::Sprite& onSprite,
                const engine::Sprite& offSprite) {
  if (!button) return;
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = on ? onSprite : offSprite;
}

// A stored value other than 1 counts as off, so its next toggle turns it on.
int Toggled(int stored) { return stored == 1 ? 0 : 1; }

void ApplyToSoundPlayer() {
  if (auto* audio = OneLineAudio::inst.get()) {
    audio->CheckPreferences();
    audio->PlayOneShotSoundClip(audio->click);
  }
}

}  // namespace

void SettingsManager::OnEnable() { CheckPrefs(); }

void SettingsManager::CheckPrefs() {
  ShowSwitch(musicBtn, Preferences::MusicState() == 1, onSprite, offSprite);
  ShowSwitch(soundBtn, Preferences::SoundState() == 1, onSprite, offSprite);
}

void SettingsManager::MusicPressed() {
  Preferences::SetMusicState(Toggled(Preferences::MusicState()));
  CheckPrefs();
  ApplyToSoundPlayer();
}

void SettingsManager::SoundPressed() {
  Preferences::SetSoundState(Toggled(Preferences::SoundState()));
  CheckPrefs();
  ApplyToSoundPlayer();
}

// The vibration switch has no stored effect; it only refreshes the other two pictures.
void SettingsManager::VibratePressed() { CheckPrefs(); }

void SettingsManager::PrivacyPolicy() {
  if (auto* audio = OneLineAudio::inst.get()) audio->PlayOneShotSoundClip(audio->click);
  engine::Application::OpenURL(privacyPolicyUrl);
}

}  // namespace game
