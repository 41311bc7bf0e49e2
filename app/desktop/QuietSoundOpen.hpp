#pragma once

namespace oneline {

// While it lives, the sound system's library under SDL (ALSA) keeps its own error lines to itself:
// on a machine without a sound card, a virtual display among them, opening the device prints a
// screen of them before the game's one "no sound device" warning says the same. Looked up at run
// time, as SDL itself loads that library; where it is missing this does nothing.
class QuietSoundOpen {
 public:
  QuietSoundOpen();
  ~QuietSoundOpen();
  QuietSoundOpen(const QuietSoundOpen&) = delete;
  QuietSoundOpen& operator=(const QuietSoundOpen&) = delete;

 private:
  void* library_ = nullptr;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler_)(ErrorHandler) = nullptr;
};

}  // namespace oneline
