/*
 * Keeps the two stored switches, their sprites and their effects in step. A press stores the
 * flipped preference first; the redraw and the pulses then read it back from the store.
 */
#include "flow/AccessibilitySettings.hpp"

#include "engine/GameObject.hpp"
#include "flow/Preferences.hpp"
#include "flow/SettingsSwitch.hpp"
#include "presentation/AccessibleFeedback.hpp"
#include "presentation/OneLineAudio.hpp"

namespace game {

namespace {

void Click() {
  if (auto* audio = OneLineAudio::inst.get()) audio->PlayOneShotSoundClip(audio->click);
}

}  // namespace

void AccessibilitySettings::OnEnable() { CheckPrefs(); }

void AccessibilitySettings::CheckPrefs() {
  ShowSwitch(colorBlindBtn, Preferences::ColorBlindFeedback() == 1, onSprite, offSprite);
  ShowSwitch(reducedMotionBtn, Preferences::ReducedMotion() == 1, onSprite, offSprite);
}

void AccessibilitySettings::ColorBlindPressed() {
  Preferences::SetColorBlindFeedback(Toggled(Preferences::ColorBlindFeedback()));
  CheckPrefs();
  // The switch is stored and redrawn even when no feedback object exists.
  if (AccessibleFeedback* feedback = AccessibleFeedback::inst.get()) feedback->Refresh();
  Click();
}

void AccessibilitySettings::ReducedMotionPressed() {
  Preferences::SetReducedMotion(Toggled(Preferences::ReducedMotion()));
  CheckPrefs();
  ApplyReducedMotion();
  Click();
}

void AccessibilitySettings::ApplyReducedMotion() const {
  bool still = Preferences::ReducedMotion() == 1;
  // With the setting off, each listed component is enabled whatever its earlier state, so a
  // component that must stay disabled does not belong in the list.
  for (const auto& c : pulsing)
    if (engine::Component* pulse = c.get()) pulse->SetEnabled(!still);
}

}  // namespace game
