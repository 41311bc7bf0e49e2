#pragma once

namespace game {

// The five level events, each to the app-metrics reporter (when present) and then to game analytics.
// Level numbers are 1-based.
class Static {
 public:
  Static() = delete;

  static void LevelStart(int level);
  static void LevelComplete(int level);
  static void LevelFail(int level);
  static void LevelHint(int level);
  static void LevelSkip(int level);
};

}  // namespace game
