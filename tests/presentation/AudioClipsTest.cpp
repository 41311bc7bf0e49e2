/*
 * Checks how WAV files become clips: ReadWavLength derives a length from a file's header,
 * LoadAudioClips turns a folder into a map keyed by file name without extension, and AssignClips
 * hands those clips to a OneLineAudio and returns the names it could not find. The fixture tests
 * write small files into a temporary folder and read them back. The last test reads the sounds in
 * the build tree instead and is skipped when click.wav is absent there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "presentation/AudioClips.hpp"
#include "presentation/OneLineAudio.hpp"

using namespace game;

namespace fs = std::filesystem;

namespace {

// Each test works in a folder named after itself, so tests with different names don't meet each
// other's files. SetUp deletes leftovers of an earlier run before creating it.
class AudioClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    dir = fs::temp_directory_path() /
          ("oneline-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AudioClipsTest, LengthComesFromTheHeader) {
  struct Case {
    const char* name;
    float seconds;
    wavtest::Format format;
  };
  // The format values are format code, channels, sample rate, bits, an extra chunk and data placed
  // before the format. The stereo row holds 0.5 * 22050 * 4 = 44100 data bytes; a reader that
  // ignored the channel count would report 1 s.
  const Case cases[] = {
      {"mono 16-bit", 1.5f, {}},
      {"stereo 22 kHz", 0.5f, {1, 2, 22050, 16, false, false}},
      {"8-bit", 0.25f, {1, 1, 8000, 8, false, false}},
      {"extra chunk before the data", 2.0f, {1, 1, 44100, 16, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / "clip.wav";
    wavtest::Write(file, c.seconds, c.format);
    auto length = ReadWavLength(file);
    ASSERT_TRUE(length) << length.error();
    EXPECT_NEAR(*length, c.seconds, 1e-3f);
  }
}

TEST_F(AudioClipsTest, BadFilesAreErrorsNamingTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // The explicit length of 12 keeps the zero bytes in the RIFF literal; as a plain C string it
  // would end after the \x04.
  const Case cases[] = {
      {"empty.wav", "", "not a RIFF/WAVE file"},
      {"text.wav", "hello, this is not audio", "not a RIFF/WAVE file"},
      {"nodata.wav", std::string("RIFF\x04\0\0\0WAVE", 12), "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // ReadWavLength opens the file.
    std::ofstream(file, std::ios::binary) << c.bytes;
    auto length = ReadWavLength(file);
    ASSERT_FALSE(length);
    EXPECT_NE(length.error().find(file.string()), std::string::npos) << length.error();
    EXPECT_NE(length.error().find(c.why), std::string::npos) << length.error();
  }
  // Format code 3 marks floating-point samples, which the reader refuses even though the chunks
  // are in order.
  wavtest::Write(dir / "float.wav", 0.1f, {3, 1, 44100, 32, false, false});
  EXPECT_NE(ReadWavLength(dir / "float.wav").error().find("not PCM"), std::string::npos);
  wavtest::Write(dir / "order.wav", 0.1f, {1, 1, 44100, 16, false, true});
  EXPECT_NE(ReadWavLength(dir / "order.wav").error().find("before the format"), std::string::npos);
  EXPECT_NE(ReadWavLength(dir / "absent.wav").error().find("cannot open"), std::string::npos);
}

TEST_F(AudioClipsTest, FolderBecomesClipsByNameAndFillsThePlayer) {
  // bgm2_2 has no file here, so AssignClips must report exactly that name and leave bgm2 with two
  // entries.
  const char* names[] = {"click",          "win",      "fail",       "failTimer",    "hardLevel", "winParti",
                         "timerTickSound", "timerEnd", "startLevel", "conffetiComp", "bgm_0",     "bgm2_0",
                         "bgm2_1"};
  for (const char* n : names) wavtest::Write(dir / (std::string(n) + ".wav"), 0.2f);
  // The loader has to pass over this file: the size check expects the 13 names above, not 14.
  std::ofstream(dir / "notes.txt") << "not a clip";
  auto clips = LoadAudioClips(dir);
  ASSERT_TRUE(clips) << clips.error();
  EXPECT_EQ(clips->size(), std::size(names));
  ASSERT_TRUE(clips->count("win"));
  EXPECT_EQ(clips->at("win")->name, "win");
  EXPECT_EQ(clips->at("win")->path, (dir / "win.wav").string());
  EXPECT_NEAR(clips->at("win")->length, 0.2f, 1e-3f);

  engine::App app;
  auto* audio = app.CreateGameObject("OneLineAudio")->AddComponent<OneLineAudio>();
  auto missing = AssignClips(*audio, *clips);
  EXPECT_EQ(missing, std::vector<std::string>{"bgm2_2"});  // three alternative loops are needed
  ASSERT_TRUE(audio->conffetiComp);
  EXPECT_EQ(audio->conffetiComp->name, "conffetiComp");
  ASSERT_EQ(audio->bgm.size(), 1u);
  ASSERT_EQ(audio->bgm2.size(), 2u);
  EXPECT_EQ(audio->bgm2[1]->name, "bgm2_1");
}

TEST_F(AudioClipsTest, BadFolderOrFileFailsTheLoad) {
  EXPECT_NE(LoadAudioClips(dir / "missing").error().find((dir / "missing").string()), std::string::npos);
  // One bad file fails the whole load instead of being left out of the map.
  std::ofstream(dir / "broken.wav") << "RIFX";
  auto clips = LoadAudioClips(dir);
  ASSERT_FALSE(clips);
  EXPECT_NE(clips.error().find("broken.wav"), std::string::npos);
}

// The synthesizer's output in this build tree, when it has been made.
TEST(SynthesizedClips, EveryClipIsThereAndShapedAsTheGameNeeds) {
  fs::path sounds = fs::path(ONELINE_BINARY_DIR) / "sounds";
  if (!fs::exists(sounds / "click.wav")) GTEST_SKIP() << "no synthesized sounds in " << sounds;
  auto clips = LoadAudioClips(sounds);
  ASSERT_TRUE(clips) << clips.error();
  engine::App app;
  auto* audio = app.CreateGameObject("OneLineAudio")->AddComponent<OneLineAudio>();
  EXPECT_TRUE(AssignClips(*audio, *clips).empty());
  for (const auto& [name, clip] : *clips) {
    SCOPED_TRACE(name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that takes in both bgm_0 and bgm2_1.
    bool music = name.rfind("bgm", 0) == 0;
    if (music) {
      EXPECT_GE(clip->length, 8.0f);
      EXPECT_LE(clip->length, 20.0f);
    } else {
      EXPECT_GT(clip->length, 0.05f);
      EXPECT_LE(clip->length, 2.0f);
    }
  }
}

}  // namespace
