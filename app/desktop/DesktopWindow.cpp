#include "app/desktop/DesktopWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "app/desktop/FramePacing.hpp"
#include "engine/Log.hpp"

namespace oneline {

namespace {

// The name of the GL renderer behind an SDL renderer when it is one of Mesa's processor rasterizers;
// empty for a GPU or a renderer that is not GL.
std::string SoftwareGlName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
    return {};
  if (!SDL_GL_GetCurrentContext()) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return {};
  std::string gl(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (gl.find(software) != std::string::npos) return gl;
  return {};
}

bool PictureLost(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Taken while the program starts, so the first frame's log line tells the start-up time.
const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Config& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing; a game nobody can see would
  // run for ever. Such a driver is used only when asked for by name (tests ask for "dummy").
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string chosen = driver ? driver : "";
  if ((chosen == "offscreen" || chosen == "dummy") && !(asked && chosen == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display found (SDL could only start its invisible \"" + chosen + "\" video driver)";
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
  // A GL that rasterizes on the processor costs several times what our own fill does, and its vsync
  // may spin; unless the player chose a driver, draw in software instead.
  if (w->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    if (std::string gl = SoftwareGlName(w->renderer_); !gl.empty()) {
      engine::Debug::Log("the display's GL runs on " + gl + ", on the processor: drawing in software instead");
      SDL_DestroyRenderer(w->renderer_);
      w->renderer_ = nullptr;
      // The window's surface must not be shown through that same GL either.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  w->software_ = w->RendererName() == "software";
  return w;
}

DesktopWindow::~DesktopWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float DesktopWindow::PixelRatio() const { return winW_ > 0 ? float(outW_) / float(winW_) : 1.0f; }

void DesktopWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::HandleWindow(const SDL_Event& e, engine::Host& host) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      host.Focus(false);
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      break;
    default:
      break;
  }
}

void DesktopWindow::HandleKey(const SDL_Event& e, engine::Host& host) {
  if (e.key.repeat) return;  // a held key is one press
  std::optional<engine::HostKey> key;
  if (e.key.keysym.sym == SDLK_ESCAPE) key = engine::HostKey::Escape;
  if (e.key.keysym.sym == SDLK_F11) key = engine::HostKey::F11;
  if (key && host.Key(*key) == engine::PlatformAction::ToggleFullScreen) ToggleFullscreen();
}

void DesktopWindow::Handle(const SDL_Event& e, engine::Host& host, const Hooks& hooks) {
  using Type = engine::PointerMapper::Event::Type;
  auto mouse = [&](Type type, int x, int y) { host.Pointer({type, 0, float(x), float(y)}); };
  switch (e.type) {
    case SDL_QUIT:
      host.Event(engine::HostEvent::QuitRequested);
      break;
    case SDL_KEYDOWN:
      HandleKey(e, host);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse(Type::Down, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse(Type::Move, e.motion.x, e.motion.y);
      host.app().input().mouseOver = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse(Type::Up, e.button.x, e.button.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come as fractions of the window.
      int id = 1 + int(e.tfinger.fingerId & 0x3fffffff);
      Type t = e.type == SDL_FINGERDOWN ? Type::Down : e.type == SDL_FINGERUP ? Type::Up : Type::Move;
      host.Pointer({t, id, e.tfinger.x * float(winW_), e.tfinger.y * float(winH_)});
      break;
    }
    case SDL_WINDOWEVENT:
      // Uncovered, resized, shown: the kept picture may be gone, so the next frame is drawn whole.
      // The pointer coming or going, focus and moves keep it: they draw only what they change.
      if (PictureLost(e.window.event)) {
        host.app().RequestRedraw();
        if (hooks.pictureLost) hooks.pictureLost();
      }
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) host.app().input().mouseOver = false;  // no hover look left behind
      HandleWindow(e, host);
      break;
    default:
      break;
  }
}

int DesktopWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::string DesktopWindow::RendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

SDL_Surface* DesktopWindow::directTarget() const { return software_ ? SDL_GetWindowSurface(window_) : nullptr; }

bool DesktopWindow::Vsync() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void DesktopWindow::Run(engine::Host& host, const Hooks& hooks) {
  while (host.running())
    if (!Frame(host, hooks)) break;
  engine::Debug::Log("window closed");
}

bool DesktopWindow::Frame(engine::Host& host, const Hooks& hooks) {
  using Clock = std::chrono::steady_clock;
  engine::App& app = host.app();
  if (!started_) {
    started_ = true;
    // SDL's software renderer reports vsync but never waits.
    timing_ = DisplayTiming{Vsync() && !software_, RefreshRate(), app.targetFrameRate()};
    shownHz_ = timing_.refreshHz > 0 ? timing_.refreshHz : kUnknownRefreshHz;
    engine::Debug::Log("renderer " + RendererName() + ": frames paced " + (timing_.vsync ? "by vsync" : "by timer") +
                       " to " + std::to_string(shownHz_) + " Hz" +
                       (timing_.refreshHz > 0 ? "" : " (refresh rate unknown)"));
    watch_ = std::make_unique<PresentWatch>(timing_.refreshHz);
    freq_ = SDL_GetPerformanceFrequency();
    last_ = SDL_GetPerformanceCounter();
    frameStart_ = Clock::now();
    host.Resize(outW_, outH_, PixelRatio());  // for pointers reported before the first frame
  }
  if (!host.running()) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, host, hooks);
  // Once per batch: opening a window shows, hides and shows it again in one go, which is no pause.
  host.Event(minimised_ || !focused_ ? engine::HostEvent::Pause : engine::HostEvent::Resume);
  if (!host.running()) return false;
  if (minimised_) {
    SDL_WaitEventTimeout(nullptr, 100);  // nothing is shown: no frames until the window is back
    frameStart_ = Clock::now();
    return true;
  }
  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  host.Resize(outW_, outH_, PixelRatio());
  const engine::PixelRect& view = host.viewport();
  if (hooks.viewport) hooks.viewport(view.x, view.y, view.width, view.height);
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = first_ ? 1.0f / 60.0f : float(double(now - last_) / double(freq_));
  first_ = false;
  last_ = now;
  Clock::time_point stepStart = Clock::now();
  if (!host.Iterate(dt)) return false;
  Clock::time_point presentStart = Clock::now();
  std::clock_t presentCpu = std::clock();
  // A frame that changed nothing drawn is not presented: the window keeps its picture.
  const bool presented = app.frameChanged() && !app.framesHeld();
  std::vector<std::pair<int, int>> rows;
  if (presented && hooks.drawnRows) rows = hooks.drawnRows();
  int drawnRows = 0;
  for (const auto& [top, bottom] : rows) drawnRows += std::max(0, bottom - top);
  const bool whole = drawnRows >= outH_;
  if (presented && software_ && hooks.drawnRows && rows.empty()) {
    // Drawn, and no pixel changed: the window keeps its picture.
  } else if (presented) {
    if (software_ && !rows.empty() && !whole) {
      // The software renderer draws into the window's own surface: only the rows that changed
      // go to the screen.
      SDL_RenderFlush(renderer_);
      std::vector<SDL_Rect> rects;
      for (const auto& [top, bottom] : rows)
        if (bottom > top) rects.push_back(SDL_Rect{0, top, outW_, bottom - top});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    } else {
      SDL_RenderPresent(renderer_);
    }
  }
  Clock::time_point done = Clock::now();
  if (app.frameCount() == 1) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(done - kProcessStart);
    engine::Debug::Log("first frame shown " + std::to_string(ms.count()) + " ms after start");
  }
  if (hooks.frameLog)
    hooks.frameLog(FrameRecord{app.frameCount(), Seconds(presentStart - stepStart) * 1000,
                               presented && hooks.drawMs ? hooks.drawMs() : 0, Seconds(done - presentStart) * 1000,
                               presented ? drawnRows : 0, presented && whole, presented});
  if (presented && timing_.vsync && watch_->verdict() == PresentWatch::Verdict::Undecided) {
    watch_->Add(Seconds(done - frameStart_), Seconds(done - presentStart),
                double(std::clock() - presentCpu) / CLOCKS_PER_SEC);
    if (watch_->verdict() != PresentWatch::Verdict::Undecided && watch_->verdict() != PresentWatch::Verdict::Waits) {
      timing_.vsync = false;
      SDL_RenderSetVSync(renderer_, 0);
      engine::Debug::Log(std::string(watch_->verdict() == PresentWatch::Verdict::Spins
                                         ? "presenting spins while it waits for the display"
                                         : "presenting does not wait for the display") +
                         "; frames paced by timer to " + std::to_string(shownHz_) + " Hz");
    }
  }
  timing_.targetFrameRate = app.targetFrameRate();
  // Without a present there is no vsync wait: the loop keeps the display's pace itself.
  DisplayTiming pace = timing_;
  if (!presented) pace.vsync = false;
  auto next =
      frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameInterval(pace)));
  if (next > done) {
    std::this_thread::sleep_until(next);
    frameStart_ = next;  // keep the cadence even when the sleep runs a little over
  } else {
    frameStart_ = done;
  }
  return true;
}

}  // namespace oneline
