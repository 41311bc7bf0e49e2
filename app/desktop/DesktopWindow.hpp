#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/PointerMapper.hpp"
#include "engine/App.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace oneline {

// The game in an SDL window: steps the app's frame loop once per displayed frame, with the mouse
// as one touch and touch-screen fingers as touches.
class DesktopWindow {
 public:
  struct Config {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = "One Line";
  };
  struct Hooks {
    std::function<void()> toggleSettings;                      // Escape
    std::function<void(int x, int y, int w, int h)> viewport;  // where the portrait screen goes
  };

  // Empty with `error` set when no window can be opened.
  static std::unique_ptr<DesktopWindow> Open(const Config& config, std::string& error);
  ~DesktopWindow();

  // Runs until the window is closed. Returns the process exit code.
  int Run(engine::App& app, const Hooks& hooks);
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  DesktopWindow() = default;
  void Handle(const SDL_Event& e, engine::App& app, const Hooks& hooks, bool& quit);
  engine::Vector2 ToScreen(int x, int y) const;
  void ToggleFullscreen();
  void UpdateViewport();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  PointerMapper pointers_;
  int outW_ = 540, outH_ = 960, winW_ = 540, winH_ = 960;
  int viewX_ = 0, viewY_ = 0, viewW_ = 540, viewH_ = 960;  // in output pixels, top-left origin
  bool fullscreen_ = false;
};

}  // namespace oneline
