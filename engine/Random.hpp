#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Draws mapped from a 32-bit Mersenne Twister's output by our own arithmetic. The generator's
// sequence is fixed by the C++ standard, the library's distributions are not: so one seed gives the
// same numbers with every standard library and in a browser build.
//
// [low, high); low when high <= low (and then nothing is drawn).
int UniformInt(std::mt19937& generator, int low, int high);
// [0, 1) in steps of 2^-24, every step equally likely.
float UniformUnit(std::mt19937& generator);
// low + (high - low) * UniformUnit: [low, high], high itself only by rounding; low when high <= low.
float UniformFloat(std::mt19937& generator, float low, float high);

// The engine's random generator, one per run (see RunState). Seedable, so runs and tests repeat
// exactly. InitState seeds the game's draws; Effects() is the particles' stream, which never moves
// the game's.
class Random {
 public:
  static void InitState(uint32_t seed);
  // [low, high); returns low when high <= low.
  static int Range(int low, int high);
  // [low, high]; returns low when high <= low.
  static float Range(float low, float high);
  static float value();  // [0, 1)
  static std::mt19937& Generator();
  static std::mt19937& Effects();
};

}  // namespace engine
