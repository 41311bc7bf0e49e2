#include "app/web/WebSounds.hpp"

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/synth/ClipSynth.hpp"

namespace oneline {

game::AudioClipSet SynthesizedClips() {
  game::AudioClipSet set;
  for (const auto& clip : synth::Clips())
    set[clip.name] = std::make_shared<const engine::AudioClip>(
        engine::AudioClip{clip.name, float(double(clip.samples) / synth::kRate), clip.name});
  return set;
}

}  // namespace oneline

namespace {
std::vector<int16_t> rendered;
}

extern "C" {

// Renders the named clip for the page (web/pre.js): its sample count, or -1 for an unknown name. The
// samples stay at oneline_sound_samples() until the next call.
EMSCRIPTEN_KEEPALIVE int oneline_sound_render(const char* name) {
  auto pcm = oneline::synth::Render(name);
  rendered = pcm ? std::move(*pcm) : std::vector<int16_t>{};
  return pcm ? int(rendered.size()) : -1;
}

EMSCRIPTEN_KEEPALIVE const int16_t* oneline_sound_samples() { return rendered.data(); }

EMSCRIPTEN_KEEPALIVE void oneline_sound_release() { std::vector<int16_t>().swap(rendered); }

}  // extern "C"
