#include "app/desktop/DesktopWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/Log.hpp"

namespace oneline {

// Taken while the program starts, so the first frame's log line tells the start-up time.
static const auto kProcessStart = std::chrono::steady_clock::now();

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Config& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->fullscreen_ = config.fullscreen;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 270, 480);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

DesktopWindow::~DesktopWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Window points to the portrait screen's pixels, origin at its lower left.
engine::Vector2 DesktopWindow::ToScreen(int x, int y) const {
  float sx = winW_ > 0 ? float(outW_) / float(winW_) : 1.0f;
  float sy = winH_ > 0 ? float(outH_) / float(winH_) : 1.0f;
  return {float(x) * sx - float(viewX_), float(viewY_ + viewH_) - float(y) * sy};
}

// A window wider than 3:4 shows the portrait layout in the middle, letterboxed.
void DesktopWindow::UpdateViewport() {
  constexpr float kWidest = 3.0f / 4.0f;
  viewW_ = outW_, viewH_ = outH_, viewX_ = 0, viewY_ = 0;
  if (outH_ > 0 && float(outW_) / float(outH_) > kWidest) {
    viewW_ = int(float(outH_) * kWidest);
    viewX_ = (outW_ - viewW_) / 2;
  }
}

void DesktopWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::Handle(const SDL_Event& e, engine::App& app, const Hooks& hooks, bool& quit) {
  auto& in = app.input();
  using Type = PointerMapper::Event::Type;
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE && hooks.toggleSettings) hooks.toggleSettings();
      if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointers_.Feed({Type::Down, 0, ToScreen(e.button.x, e.button.y)});
      in.mousePosition = ToScreen(e.button.x, e.button.y);
      in.mouseDown[0] = in.mouseHeld[0] = true;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointers_.Feed({Type::Move, 0, ToScreen(e.motion.x, e.motion.y)});
      in.mousePosition = ToScreen(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointers_.Feed({Type::Up, 0, ToScreen(e.button.x, e.button.y)});
      in.mouseUp[0] = true;
      in.mouseHeld[0] = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      engine::Vector2 p{e.tfinger.x * float(outW_) - float(viewX_),
                        float(viewY_ + viewH_) - e.tfinger.y * float(outH_)};
      int id = 1 + int(e.tfinger.fingerId & 0x3fffffff);
      Type t = e.type == SDL_FINGERDOWN ? Type::Down : e.type == SDL_FINGERUP ? Type::Up : Type::Move;
      pointers_.Feed({t, id, p});
      break;
    }
    case SDL_WINDOWEVENT:
      app.RequestRedraw();  // uncovered, resized, shown: the kept picture may be gone
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointers_.Feed({Type::Cancel, 0, {}});
      break;
    default:
      break;
  }
}

int DesktopWindow::Run(engine::App& app, const Hooks& hooks) {
  if (hooks.attach) hooks.attach(renderer_);
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool quit = false;
  bool first = true;
  while (!quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, app, hooks, quit);
    if (quit) break;
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    UpdateViewport();
    app.SetScreenSize({float(viewW_), float(viewH_)});
    if (hooks.viewport) hooks.viewport(viewX_, viewY_, viewW_, viewH_);
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = first ? 1.0f / 60.0f : float(double(now - last) / double(freq));
    first = false;
    last = now;
    dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (window drag) must not jump the game ahead
    app.input().touches = pointers_.NextFrame();
    app.Step(dt);
    if (app.frameChanged()) {
      if (hooks.afterStep) hooks.afterStep();
      SDL_RenderPresent(renderer_);
    } else {
      // Nothing drawn changed: the window keeps its picture; sleep until an event or the next frame.
      Uint64 spent = (SDL_GetPerformanceCounter() - now) * 1000 / freq;
      if (spent < 16) SDL_WaitEventTimeout(nullptr, int(16 - spent));
    }
    if (app.frameCount() == 1) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProcessStart);
      engine::Debug::Log("first frame shown " + std::to_string(ms.count()) + " ms after start");
    }
  }
  engine::Debug::Log("window closed");
  return 0;
}

}  // namespace oneline
