// oneline-synth: writes the game's sound effects and music loops (app/synth) as 16-bit mono WAV
// files.
//
//   oneline-synth OUTPUT_DIR

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/synth/ClipSynth.hpp"

namespace {

// Sends the lowest byte first, as WAV fields need, whatever the byte order of the machine: 0x1234
// with bytes = 2 gives 34 12.
void PutLE(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& pcm) {
  using oneline::synth::kRate;
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  uint32_t dataBytes = uint32_t(pcm.size() * 2);
  f.write("RIFF", 4);
  // 36 counts what follows this field besides the samples: 4 for WAVE, 24 for the fmt chunk with
  // its header and 8 for the data header. 100 samples make 200 data bytes, so the field holds 236.
  PutLE(f, 36 + dataBytes, 4);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  PutLE(f, 16, 4);  // fmt chunk size
  PutLE(f, 1, 2);   // PCM
  PutLE(f, 1, 2);   // mono
  PutLE(f, kRate, 4);
  PutLE(f, kRate * 2, 4);  // byte rate
  PutLE(f, 2, 2);          // block align
  PutLE(f, 16, 2);         // bits per sample
  f.write("data", 4);
  PutLE(f, dataBytes, 4);
  // The cast keeps the bits of a negative sample, so -2 is written as FE FF.
  for (int16_t s : pcm) PutLE(f, uint16_t(s), 2);
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: oneline-synth OUTPUT_DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A directory that already exists leaves ec clear, so a repeated run replaces the earlier files.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "oneline-synth: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  for (const auto& clip : oneline::synth::Clips()) {
    std::filesystem::path file = dir / (std::string(clip.name) + ".wav");
    if (!WriteWav(file, *oneline::synth::Render(clip.name))) {
      std::cerr << "oneline-synth: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
