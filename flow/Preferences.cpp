/*
 * Each getter and setter goes straight to the engine's preference store and keeps no copy, so a
 * read gives what the store holds at that moment. Values are passed on without a range check, in
 * both directions.
 */
#include "flow/Preferences.hpp"

#include "engine/Prefs.hpp"

namespace game {

using engine::Prefs;

int Preferences::Level() { return Prefs::GetInt(LevelKey, 0); }
void Preferences::SetLevel(int value) { Prefs::SetInt(LevelKey, value); }
// Stored apart from the catalogue position: with nothing stored, the position is 0 and the number
// shown is 1, and setting one leaves the other as it was.
int Preferences::LevelNumber() { return Prefs::GetInt(LevelNumberKey, 1); }
void Preferences::SetLevelNumber(int value) { Prefs::SetInt(LevelNumberKey, value); }
int Preferences::MusicState() { return Prefs::GetInt(MusicKey, 1); }
void Preferences::SetMusicState(int value) { Prefs::SetInt(MusicKey, value); }
int Preferences::SoundState() { return Prefs::GetInt(SoundKey, 1); }
void Preferences::SetSoundState(int value) { Prefs::SetInt(SoundKey, value); }
int Preferences::VibrateState() { return Prefs::GetInt(VibrateKey, 1); }
void Preferences::SetVibrateState(int value) { Prefs::SetInt(VibrateKey, value); }
int Preferences::FirstTimeTutorial() { return Prefs::GetInt(FirstTimeTutorialKey, 0); }
void Preferences::SetFirstTimeTutorial(int value) { Prefs::SetInt(FirstTimeTutorialKey, value); }

int Preferences::ColorBlindFeedback() { return Prefs::GetInt(ColorBlindKey, 0); }
void Preferences::SetColorBlindFeedback(int value) { Prefs::SetInt(ColorBlindKey, value); }
int Preferences::ReducedMotion() { return Prefs::GetInt(ReducedMotionKey, 0); }
void Preferences::SetReducedMotion(int value) { Prefs::SetInt(ReducedMotionKey, value); }

}  // namespace game
