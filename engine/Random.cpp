#include "engine/Random.hpp"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int low, int high) {
  if (high <= low) return low;
  std::uniform_int_distribution<int> d(low, high - 1);
  return d(Generator());
}

float Random::Range(float low, float high) {
  if (high <= low) return low;
  std::uniform_real_distribution<float> d(low, high);
  return d(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
