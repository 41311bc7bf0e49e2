#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.hpp"

namespace oneline {
class PixelsOut;
}

namespace oneline::platform {

// The synthesized sounds of this build, or empty when they are not there.
std::filesystem::path SoundDirectory();

// Headless: no device; sources keep their states in game time.
void UseSilentAudio(engine::App& app);

// Writes what the window would show at w x h to a PNG file.
// Writes `name` (relative, checked by the script reader) inside `folder`; a name that would lead out of
// the folder, through ".." or a link, is refused before anything is created through it.
bool Screenshot(engine::App& app, int w, int h, const std::filesystem::path& folder, const std::string& name,
                std::string& error);

// Whether `path`, its links resolved, is `folder` or lies inside it.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// The desktop's drawing (into `out`, with the desktop's fonts) and sound, attached to an app for as
// long as this lives. The audio
// device is opened on a thread of its own, so probing it does not hold back the first frame; the
// sound starts with the first frame after it opened (AttachAudioWhenOpen), looping sources
// already playing included.
class Desktop {
 public:
  static std::unique_ptr<Desktop> Create(engine::App& app, PixelsOut& out, const std::filesystem::path& soundDir);
  ~Desktop();
  // The part of the window the portrait screen is drawn into; the rest is letterbox.
  void SetViewport(int x, int y, int w, int h);
  // The next frame is drawn whole, not just its changed rows (the window lost its pixels).
  void DrawWholeFrame();
  // Call once per frame, before the step: attaches the audio device once it has opened.
  void AttachAudioWhenOpen();
  // The rows [top, bottom) of the window's output the last frame drew.
  std::vector<std::pair<int, int>> LastRows() const;
  // How long the last frame's drawing took, in milliseconds (the step around it not counted).
  double LastDrawMs() const;

 private:
  struct Impl;
  explicit Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace oneline::platform
