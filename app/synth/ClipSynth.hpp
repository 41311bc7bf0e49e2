#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The game's sound effects and music loops, rendered from their recipes: additive or FM tones under
// envelopes, deterministic, peak normalised, 16-bit mono. Music loops are rendered circularly (note
// tails and echoes wrap to the start), so they repeat without a seam. The desktop build writes them
// as WAV files (tools/synth); the browser renders each one in the page when it is first played.
namespace oneline::synth {

constexpr int kRate = 44100;

struct ClipInfo {
  const char* name;
  size_t samples;  // the length Render gives, known without rendering
};

// Every clip, by the names the game's sound player looks for.
std::vector<ClipInfo> Clips();

// The clip's samples, or nothing for a name that is not one of Clips().
std::optional<std::vector<int16_t>> Render(std::string_view name);

}  // namespace oneline::synth
