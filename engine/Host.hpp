#pragma once
#include <limits>

#include "engine/App.hpp"
#include "engine/PointerMapper.hpp"

namespace engine {

// What a front end reports between frames.
enum class HostEvent {
  Pause,          // the app went to the background: minimised, lost focus, hidden tab
  Resume,         // it came back
  QuitRequested,  // the player closed the window
};

// A pointer as the platform reports it: the mouse is finger 0, touch-screen fingers 1 and up, at a
// position in window units (CSS pixels, window coordinates), origin top left.
struct PointerEvent {
  PointerMapper::Event::Type type;
  int finger = 0;
  double x = 0, y = 0;  // double: a point of the screen comes back from window units unchanged
};

// What a key asks of the platform itself: the host hands it back, the front end does it.
enum class PlatformAction {
  None,
  ToggleFullScreen,  // F11: the window fills the screen, or goes back to its size
};

// A rectangle of output pixels, origin top left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The one host every front end drives: Init once, the platform's reports as they come (Event,
// Resize, Pointer, Focus, Key), Iterate once per frame for as long as it returns true, then Quit.
// The host lays the portrait screen out in the output, maps pointers onto it, hands keys to the
// game and bounds the frame time, once for every front end: the desktop loop, the browser's
// animation frame, the headless runner and the soak differ only in who calls Iterate and with which
// frame time.
class Host {
 public:
  explicit Host(App& app) : app_(app) {}
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Starts a fresh run on the scene with this build index; a quit left over from an earlier run is
  // dropped.
  void Init(int firstScene);
  // Pause and resume reach every listening component and pause subscriber once per change.
  void Event(HostEvent event);
  // The output's size in pixels and how many of them make one window unit. The game's screen is the
  // output's middle, at most `widest` wide for its height: a wider output shows it letterboxed. An
  // output that is only ever a picture of the game (the headless runner's) passes kAnyShape.
  void Resize(int pixelWidth, int pixelHeight, float pixelRatio, float widest = kWidest);
  // Onto the game's screen, as touches of the next frame; the mouse also as the mouse buttons.
  void Pointer(const PointerEvent& event);
  // The event a platform reports for a pointer at this point of the game's screen, for a runner
  // that aims at the screen (a script); Pointer maps it back to the same point.
  PointerEvent PointerAt(PointerMapper::Event::Type type, int finger, Vector2 screen) const;
  // A window that loses the focus lets go of the mouse button, so no press is left held.
  void Focus(bool focused);
  // A key pressed between frames: it reaches the app's key handler (the game's answer) once, and
  // what only the platform can do comes back for the front end to do.
  PlatformAction Key(HostKey key);
  // Runs one frame of at most kLongestFrame seconds (a stall, a hidden tab, must not jump the game
  // ahead) unless a quit was asked for; false once the run is to end (Application::Quit or a closed
  // window), in which case the front end stops calling it. Once pointers have been reported, the
  // frame's touches are theirs.
  bool Iterate(float deltaTime);
  // Ends the run and returns the process exit code the quit asked for (0 when none did).
  int Quit();

  bool running() const;
  bool paused() const { return paused_; }
  App& app() { return app_; }
  // Where the game's screen is in the output.
  const PixelRect& viewport() const { return viewport_; }
  float pixelRatio() const { return pixelRatio_; }
  // A point of the game's screen (origin lower left) in window units (origin top left).
  Vector2 ScreenToWindow(Vector2 screen) const;
  bool anyPointerDown() const { return pointers_.anyDown(); }
  bool pointerDown(int finger) const { return pointers_.down(finger); }

  // The middle of an output of this size, at most `widest` wide for its height.
  static PixelRect Letterbox(int outputWidth, int outputHeight, float widest);
  static constexpr float kWidest = 3.0f / 4.0f;
  static constexpr float kAnyShape = std::numeric_limits<float>::infinity();
  static constexpr float kLongestFrame = 0.1f;

 private:
  Vector2 ToScreen(double x, double y) const;

  App& app_;
  bool paused_ = false;
  PointerMapper pointers_;
  bool pointersReported_ = false;
  PixelRect viewport_;
  float pixelRatio_ = 1;
};

}  // namespace engine
