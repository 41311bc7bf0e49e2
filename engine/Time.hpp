#pragma once

namespace engine {

// The running app's clock, Unity-style.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
