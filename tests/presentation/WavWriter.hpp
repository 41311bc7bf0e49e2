/*
 * Builds small sine-tone WAV files byte by byte, so a test can control each header field. The
 * sizes are computed first, then the fmt and data chunks are written in the order the Format flags
 * ask for.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Test WAV files: a PCM header around a short sine, with optional extra chunks.
namespace wavtest {

// Writes the low bytes of v, lowest first, as RIFF requires; Put(o, 16, 4) gives 10 00 00 00 in
// hex. Higher bytes are dropped, which keeps negative 16-bit samples correct in two's complement.
inline void Put(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

struct Format {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  bool extraChunk = false;  // a "LIST" chunk before the data
  bool dataFirst = false;   // data before fmt: malformed
};

inline void Write(const std::filesystem::path& file, float seconds, Format f = {}) {
  uint32_t frames = uint32_t(std::lround(seconds * float(f.rate)));
  uint32_t frameBytes = f.channels * (f.bits / 8);
  uint32_t dataBytes = frames * frameBytes;
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. The LIST chunk adds 8 + 4 = 12.
  Put(o, 36 + dataBytes + (f.extraChunk ? 12 : 0), 4);
  o.write("WAVE", 4);
  auto fmt = [&] {
    o.write("fmt ", 4);
    Put(o, 16, 4);
    Put(o, f.format, 2);
    Put(o, f.channels, 2);
    Put(o, f.rate, 4);
    Put(o, f.rate * frameBytes, 4);
    Put(o, frameBytes, 2);
    Put(o, f.bits, 2);
  };
  auto data = [&] {
    o.write("data", 4);
    Put(o, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
      for (uint16_t c = 0; c < f.channels; ++c) {
        double v = 0.3 * std::sin(2 * 3.14159265358979 * 440.0 * double(i) / double(f.rate));
        Put(o, uint32_t(int32_t(std::lround(v * 32767.0))), f.bits / 8);
      }
  };
  if (f.dataFirst) {
    data();
    fmt();
    return;
  }
  fmt();
  if (f.extraChunk) {
    o.write("LIST", 4);
    Put(o, 4, 4);
    o.write("INFO", 4);
  }
  data();
}

}  // namespace wavtest
