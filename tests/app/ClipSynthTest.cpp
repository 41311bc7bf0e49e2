#include "app/synth/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "presentation/AudioClips.hpp"

// The browser renders the clips in the page and takes their lengths from Clips(); the desktop reads
// the WAV files the synth tool wrote. Both must tell the same lengths, and every clip must sound.
TEST(ClipSynth, EveryClipRendersTheLengthItAnnouncesAsTheToolWroteIt) {
  auto clips = oneline::synth::Clips();
  ASSERT_EQ(clips.size(), 14u);
  for (const auto& clip : clips) {
    auto pcm = oneline::synth::Render(clip.name);
    ASSERT_TRUE(pcm) << clip.name;
    EXPECT_EQ(pcm->size(), clip.samples) << clip.name;
    int peak = 0;
    for (int16_t s : *pcm) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 16000) << clip.name << " is (nearly) silent";
    auto wav = game::ReadWavLength(std::filesystem::path(ONELINE_SOUND_DIR) / (std::string(clip.name) + ".wav"));
    ASSERT_TRUE(wav) << wav.error();
    EXPECT_FLOAT_EQ(*wav, float(double(clip.samples) / oneline::synth::kRate)) << clip.name;
  }
  EXPECT_FALSE(oneline::synth::Render("no-such-clip"));
}
