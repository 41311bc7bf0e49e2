/*
 * Turns presses on the settings panel into stored values and draws the switches from those values,
 * so the panel holds no on/off state of its own. A press writes the store first; the pictures and
 * the sound player then read the new value from there.
 */
#include "flow/SettingsManager.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "flow/Preferences.hpp"
#include "flow/SettingsSwitch.hpp"
#include "presentation/OneLineAudio.hpp"

namespace game {

namespace {

void ApplyToSoundPlayer() {
  if (auto* audio = OneLineAudio::inst.get()) {
    audio->CheckPreferences();
    audio->PlayOneShotSoundClip(audio->click);
  }
}

}  // namespace

// Catches up with values that changed while the panel was hidden.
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
