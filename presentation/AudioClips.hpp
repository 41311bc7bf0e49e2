#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Expected.hpp"

namespace game {

class OneLineAudio;

// Clips by name: every "<name>.wav" of a folder.
using AudioClipSet = std::map<std::string, engine::AudioClipRef>;

// The length in seconds of a PCM WAV file, from its header; the error names the file.
engine::Expected<float> ReadWavLength(const std::filesystem::path& file);

// Every .wav file of `folder` as a clip named after the file; the error names the folder or the
// first bad file.
engine::Expected<AudioClipSet> LoadAudioClips(const std::filesystem::path& folder);

// Sets every clip field of the player from the set by the field's name; `bgm` takes "bgm_0",
// "bgm_1", ... and `bgm2` "bgm2_0", ... in order. Returns the names it looked for and did not find.
std::vector<std::string> AssignClips(OneLineAudio& audio, const AudioClipSet& clips);

}  // namespace game
