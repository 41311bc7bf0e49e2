#pragma once
#include "presentation/AudioClips.hpp"

namespace oneline {

// The game's clips as the page knows them: each one's path is its name, and the page renders its
// samples (app/synth) the first time it is played, so no sound file is downloaded.
game::AudioClipSet SynthesizedClips();

}  // namespace oneline
