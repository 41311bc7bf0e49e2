/*
 * Turns a folder of .wav files into clips keyed by file name without extension, then hands them to
 * the audio component's fields by those names. Only the chunk headers and the format are read,
 * since the length follows from them; the sample data is not. A .wav that cannot be parsed fails
 * the whole load, while a clip name that is absent is merely reported in the returned list.
 */
#include "presentation/AudioClips.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>

#include "presentation/OneLineAudio.hpp"

namespace game {

using engine::AudioClip;
using engine::AudioClipRef;
using engine::Expected;

namespace {

// Reads a little-endian number by starting at its last, most significant byte: 44 AC 00 00 gives
// 0xAC44, or 44100. The result holds at most 4 bytes.
uint32_t LE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

Expected<float> ReadWavLength(const std::filesystem::path& file) {
  auto fail = [&](const std::string& why) { return Expected<float>::Error(file.string() + ": " + why); };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open");
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), 12) || std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
      std::string(riff.begin() + 8, riff.end()) != "WAVE")
    return fail("not a RIFF/WAVE file");
  uint32_t channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  // Chunks: "fmt " must come before "data"; any other chunk is skipped.
  for (;;) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), 8)) return fail("no data chunk");
    std::string id(head.begin(), head.begin() + 4);
    uint32_t size = LE(head.data() + 4, 4);
    if (id == "fmt ") {
      if (size < 16) return fail("format chunk too short");
      std::array<unsigned char, 16> fmt{};
      if (!in.read(reinterpret_cast<char*>(fmt.data()), 16)) return fail("format chunk truncated");
      if (LE(fmt.data(), 2) != 1) return fail("not PCM");
      channels = LE(fmt.data() + 2, 2);
      rate = LE(fmt.data() + 4, 4);
      bits = LE(fmt.data() + 14, 2);
      if (channels == 0 || rate == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("bad format (channels " + std::to_string(channels) + ", rate " + std::to_string(rate) + ", bits " +
                    std::to_string(bits) + ")");
      haveFormat = true;
      // Skips what a longer format chunk carries after its first 16 bytes, plus the pad byte that
      // follows an odd-sized chunk: size 18 skips 2 bytes, and size 17 skips 1 and the pad.
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (!haveFormat) return fail("data chunk before the format chunk");
      // A frame is one sample for every channel. For 16-bit stereo that is 4 bytes, so 176400
      // bytes at 44100 Hz make 44100 frames, or 1 second. The format checks above keep both
      // divisors from being zero.
      uint32_t frameBytes = channels * (bits / 8);
      return float(double(size / frameBytes) / double(rate));
    } else {
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
    if (!in) return fail("truncated chunk \"" + id + "\"");
  }
}

Expected<AudioClipSet> LoadAudioClips(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return Expected<AudioClipSet>::Error(folder.string() + ": not a folder of audio clips");
  AudioClipSet set;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    // The extension must match exactly, in lower case; other files are passed over without an
    // error.
    if (!entry.is_regular_file() || entry.path().extension() != ".wav") continue;
    auto length = ReadWavLength(entry.path());
    if (!length) return Expected<AudioClipSet>::Error(length.error());
    std::string name = entry.path().stem().string();
    set[name] = std::make_shared<const AudioClip>(AudioClip{name, *length, entry.path().string()});
  }
  if (ec) return Expected<AudioClipSet>::Error(folder.string() + ": " + ec.message());
  return set;
}

std::vector<std::string> AssignClips(OneLineAudio& audio, const AudioClipSet& clips) {
  std::vector<std::string> missing;
  // A missing name leaves the field with the value it had, unlike the lists below, which are
  // emptied first.
  auto take = [&](const char* name, AudioClipRef& field) {
    auto it = clips.find(name);
    if (it == clips.end())
      missing.emplace_back(name);
    else
      field = it->second;
  };
  take("click", audio.click);
  take("win", audio.win);
  take("fail", audio.fail);
  take("failTimer", audio.failTimer);
  take("hardLevel", audio.hardLevel);
  take("winParti", audio.winParti);
  take("timerTickSound", audio.timerTickSound);
  take("timerEnd", audio.timerEnd);
  take("startLevel", audio.startLevel);
  take("conffetiComp", audio.conffetiComp);
  // Takes clips numbered from 0 up to the first absent number, even beyond the needed count. With
  // bgm2_0 alone, the list gets one clip, and bgm2_1 and bgm2_2 are reported missing.
  auto list = [&](const std::string& prefix, std::vector<AudioClipRef>& field, size_t needed) {
    field.clear();
    for (size_t i = 0;; ++i) {
      auto it = clips.find(prefix + std::to_string(i));
      if (it == clips.end()) break;
      field.push_back(it->second);
    }
    for (size_t i = field.size(); i < needed; ++i) missing.push_back(prefix + std::to_string(i));
  };
  list("bgm_", audio.bgm, 1);
  list("bgm2_", audio.bgm2, 3);
  return missing;
}

}  // namespace game
