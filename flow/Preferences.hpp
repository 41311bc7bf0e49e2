#pragma once

#include "flow/StoredKeys.hpp"

namespace game {

// Named access to the stored values the game flow owns. Every read names its default.
class Preferences {
 public:
  Preferences() = delete;

  static constexpr const char* LevelKey = StoredKeys::Level;
  static constexpr const char* LevelNumberKey = StoredKeys::LevelNumber;
  static constexpr const char* MusicKey = StoredKeys::Music;
  static constexpr const char* SoundKey = StoredKeys::Sound;
  static constexpr const char* VibrateKey = StoredKeys::Vibration;
  static constexpr const char* FirstTimeTutorialKey = StoredKeys::FirstTimeTutorial;
  static constexpr const char* ColorBlindKey = StoredKeys::ColorBlindFeedback;
  static constexpr const char* ReducedMotionKey = StoredKeys::ReducedMotion;

  // Position in the ordered catalogue, from 0.
  static int Level();
  static void SetLevel(int value);
  // Level number shown to the player, from 1.
  static int LevelNumber();
  static void SetLevelNumber(int value);
  // 1 = on.
  static int MusicState();
  static void SetMusicState(int value);
  static int SoundState();
  static void SetSoundState(int value);
  static int VibrateState();
  static void SetVibrateState(int value);
  // 0 = the how-to-play panel has never been shown.
  static int FirstTimeTutorial();
  static void SetFirstTimeTutorial(int value);
  // Accessibility switches, 1 = on, off by default: completion and failure in blue and orange with
  // tick and cross marks; no camera shake or zoom and no pulsing.
  static int ColorBlindFeedback();
  static void SetColorBlindFeedback(int value);
  static int ReducedMotion();
  static void SetReducedMotion(int value);
};

}  // namespace game
