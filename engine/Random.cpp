#include "engine/Random.hpp"

#include "engine/RunState.hpp"

namespace engine {

int UniformInt(std::mt19937& generator, int low, int high) {
  if (high <= low) return low;
  // The difference is taken in 64 bits because it can exceed int: from -2^31 to 2^31 - 1 it is
  // 2^32 - 1.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low);
  // Multiply-shift keeps the high word; drawing again below `floor` (2^32 mod span) removes the
  // bias of the low values.
  std::uint64_t product = std::uint64_t(generator()) * span;
  if (static_cast<std::uint32_t>(product) < span) {
    const std::uint32_t floor = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < floor) product = std::uint64_t(generator()) * span;
  }
  return static_cast<int>(low + static_cast<std::int64_t>(product >> 32));
}

// Dropping 8 bits leaves 24, which a float holds exactly, so rounding cannot reach 1.
float UniformUnit(std::mt19937& generator) { return float(generator() >> 8) * (1.0f / 16777216.0f); }

float UniformFloat(std::mt19937& generator, float low, float high) {
  if (high <= low) return low;
  return low + (high - low) * UniformUnit(generator);
}

namespace {
// The run's. Effects draw from a stream of their own: how many particles a frame emits depends on
// its length, and the game's draws must not (a seeded run repeats at any frame rate).
struct RandomState {
  std::mt19937 game{12345u};
  std::mt19937 effects{777u};
};
RandomState& State() { return RunState::Current().Of<RandomState>(); }
}  // namespace

std::mt19937& Random::Generator() { return State().game; }

std::mt19937& Random::Effects() { return State().effects; }

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int low, int high) { return UniformInt(Generator(), low, high); }

float Random::Range(float low, float high) { return UniformFloat(Generator(), low, high); }

float Random::value() { return UniformUnit(Generator()); }

}  // namespace engine
