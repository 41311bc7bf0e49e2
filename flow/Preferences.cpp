#include "flow/Preferences.hpp"

#include "engine/PlayerPrefs.hpp"

using engine::PlayerPrefs;

int Preferences::Level() { return PlayerPrefs::GetInt(LevelKey, 0); }
void Preferences::SetLevel(int value) { PlayerPrefs::SetInt(LevelKey, value); }
int Preferences::LevelNumber() { return PlayerPrefs::GetInt(LevelNumberKey, 1); }
void Preferences::SetLevelNumber(int value) { PlayerPrefs::SetInt(LevelNumberKey, value); }
int Preferences::MusicState() { return PlayerPrefs::GetInt(MusicKey, 1); }
void Preferences::SetMusicState(int value) { PlayerPrefs::SetInt(MusicKey, value); }
int Preferences::SoundState() { return PlayerPrefs::GetInt(SoundKey, 1); }
void Preferences::SetSoundState(int value) { PlayerPrefs::SetInt(SoundKey, value); }
int Preferences::VibrateState() { return PlayerPrefs::GetInt(VibrateKey, 1); }
void Preferences::SetVibrateState(int value) { PlayerPrefs::SetInt(VibrateKey, value); }
int Preferences::FirstTimeTutorial() { return PlayerPrefs::GetInt(FirstTimeTutorialKey, 0); }
void Preferences::SetFirstTimeTutorial(int value) { PlayerPrefs::SetInt(FirstTimeTutorialKey, value); }
