#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/FramePacing.hpp"
#include "engine/Host.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace oneline {

// The game in an SDL window: drives the host once per displayed frame, paced to the display, with
// the mouse as one touch and touch-screen fingers as touches. Minimising or leaving the window
// pauses the game; a minimised window runs no frames.
class DesktopWindow {
 public:
  struct Config {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = "One Line";
  };
  // One frame as the window ran it: the host's step and drawing, then the present.
  struct FrameRecord {
    long long frame = 0;
    double stepMs = 0;  // the host's step, the drawing included
    double drawMs = 0, presentMs = 0;
    int rows = 0;            // output rows drawn
    bool whole = false;      // every row of the view drawn
    bool presented = false;  // false: nothing changed, the window kept its picture
  };
  struct Hooks {
    std::function<void(int x, int y, int w, int h)> viewport;  // where the portrait screen goes
    std::function<void()> pictureLost;                         // the window's pixels may be gone
    // The rows [top, bottom) of the output the last frame drew; empty when it drew nothing.
    std::function<std::vector<std::pair<int, int>>()> drawnRows;
    std::function<void(const FrameRecord&)> frameLog;  // after each frame the loop ran
    std::function<double()> drawMs;                    // the last frame's drawing alone
  };

  // Empty with `error` set when no window can be opened.
  static std::unique_ptr<DesktopWindow> Open(const Config& config, std::string& error);
  ~DesktopWindow();

  // Iterates the host until the window is closed or the game quits; the caller then calls Quit.
  void Run(engine::Host& host, const Hooks& hooks);
  // One frame of Run, paced to the display: events, the step, the present. False once the window
  // is closed or the game quits.
  bool Frame(engine::Host& host, const Hooks& hooks);
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // The window's surface when it draws in software, for filling shapes straight into it; it changes
  // with the window's size, so ask again every frame. nullptr with a GPU renderer.
  SDL_Surface* directTarget() const;

  // The window fills the screen, or goes back to its size (F11, handed back by the host).
  void ToggleFullscreen();

 private:
  DesktopWindow() = default;
  void Handle(const SDL_Event& e, engine::Host& host, const Hooks& hooks);
  void HandleKey(const SDL_Event& e, engine::Host& host);
  void HandleWindow(const SDL_Event& e, engine::Host& host);
  int RefreshRate() const;
  bool Vsync() const;
  std::string RendererName() const;
  // Output pixels per window unit.
  float PixelRatio() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int outW_ = 540, outH_ = 960, winW_ = 540, winH_ = 960;
  bool fullscreen_ = false;
  bool minimised_ = false, focused_ = true;
  bool software_ = false;
  // The loop's pacing, set up by the first frame.
  bool started_ = false, first_ = true;
  DisplayTiming timing_{};
  std::unique_ptr<PresentWatch> watch_;
  int shownHz_ = 0;
  unsigned long long last_ = 0, freq_ = 1;
  std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace oneline
