#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The shared random generator. Seedable, so runs and tests repeat exactly.
class Random {
 public:
  static void InitState(uint32_t seed);
  // [low, high); returns low when high <= low.
  static int Range(int low, int high);
  // [low, high]
  static float Range(float low, float high);
  static float value();  // [0, 1]
  static std::mt19937& Generator();
};

}  // namespace engine
