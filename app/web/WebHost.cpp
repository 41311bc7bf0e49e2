#include "app/web/WebHost.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/web/WebSounds.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/vibration/Vibrator.hpp"

// clang-format off
EM_JS(void, oneline_present, (const uint8_t* pixels, int w, int h, int top, int bottom), {
  Module.onelinePage.present(HEAPU8.subarray(pixels, pixels + w * h * 4), w, h, top, bottom);
});
EM_JS(void, oneline_frame_time, (double ms), { Module.onelinePage.frameTime(ms); });
EM_JS(void, oneline_analytics, (const char* line), { Module.onelinePage.analytics(UTF8ToString(line)); });
EM_JS(void, oneline_vibrate, (double ms), { Module.onelinePage.vibrate(ms); });
// clang-format on

namespace oneline {

namespace {
constexpr const char* kCanvas = "#canvas";
}  // namespace

std::string WebHost::Init(int scene) {
  GameConfig config;
  config.sourceDir = "/data";
  config.clips = SynthesizedClips();
  config.dataDir = "/home/web_user/oneline";
  engine::Application::SetPlatform(&platform_);
  engine::StoreServices::Install(&stores_);
  sdk::DocumentFetcher::Install(&fetcher_);
  auto game = Game::Create(app_, config);
  if (!game) return game.error();
  game_ = std::move(*game);
  // The run's vibrator, made with the game.
  sdk::Vibrator::GetSystemService().SetMotor([](int64_t ms) { oneline_vibrate(double(ms)); });
  renderer_ = std::make_unique<SceneRenderer>(nullptr, image_.surface());
  app_.SetRenderer(renderer_.get());
  app_.SetAudioBackend(&audio_);
  Layout();
  host_.Init(scene);
  engine::Debug::Log("web: started scene " + std::to_string(scene));
  return {};
}

void WebHost::Layout() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  dpr_ = std::max(1.0, emscripten_get_device_pixel_ratio());
  int w = std::max(1, int(std::lround(cssW * dpr_))), h = std::max(1, int(std::lround(cssH * dpr_)));
  if (w != outW_ || h != outH_) {
    outW_ = w, outH_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    image_.Resize(w, h);
    renderer_->Invalidate();  // a resized canvas is blank: the next frame is drawn and shown whole
    app_.RequestRedraw();
  }
  // Wider than 3:4, the portrait layout is shown in the middle, letterboxed (as on the desktop).
  host_.Resize(outW_, outH_, float(dpr_));
  const engine::PixelRect& view = host_.viewport();
  renderer_->SetViewport(SDL_Rect{view.x, view.y, view.width, view.height});
}

void WebHost::Event(engine::PointerMapper::Event::Type type, int id, float cssX, float cssY) {
  host_.Pointer({type, id, cssX, cssY});
}

void WebHost::Key(engine::HostKey key) {
  if (game_) host_.Key(key);
}

bool WebHost::Iterate(double nowMs) {
  if (!game_) return false;
  if (!upright_) return true;
  double started = emscripten_get_now();
  Layout();
  float dt = lastMs_ < 0 ? 1.0f / 60.0f : float((nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;
  const long long drawnBefore = app_.framesRendered();
  bool going = host_.Iterate(dt);
  // Only a drawn frame goes to the canvas, and only the rows it drew.
  if (app_.framesRendered() != drawnBefore) {
    int top = image_.height(), bottom = 0;
    for (const RowSpan& r : renderer_->context().lastRows()) {
      top = std::min(top, r.top);
      bottom = std::max(bottom, r.bottom);
    }
    if (top < bottom) oneline_present(image_.data(), image_.width(), image_.height(), top, bottom);
  }
  ForwardAnalytics();
  oneline_frame_time(emscripten_get_now() - started);
  return going;
}

void WebHost::SetVisible(bool visible) {
  host_.Event(visible ? engine::HostEvent::Resume : engine::HostEvent::Pause);
  lastMs_ = -1;  // the time spent hidden is not game time
}

// Sideways the game holds still under the page's "turn upright" screen: no steps and no game time,
// and no pause either, which would count as leaving the game.
void WebHost::SetUpright(bool upright) {
  upright_ = upright;
  lastMs_ = -1;
}

// The analytics stand-ins append to events.jsonl; each new line goes to the page as well.
void WebHost::ForwardAnalytics() {
  std::ifstream in(sdk::EventLog::Path(), std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  long long size = in.tellg();
  if (size <= eventsRead_) return;
  // eventsRead_ counts whole lines only, so this lands on the start of a line, and a line cut
  // short is read again in full on a later frame.
  in.seekg(eventsRead_);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written has no newline yet
    eventsRead_ += (long long)line.size() + 1;
    oneline_analytics(line.c_str());
  }
}

engine::Vector2 WebHost::ScreenToPage(engine::Vector2 s) const { return host_.ScreenToWindow(s); }

engine::Vector2 WebHost::WorldToPage(engine::Vector2 world) const {
  // Without a main camera the world point is taken as screen pixels.
  engine::Camera* cam = engine::Camera::main();
  engine::Vector2 screen = cam ? cam->WorldToScreenPoint(engine::Vector3(world)).xy() : world;
  return ScreenToPage(screen);
}

void WebHost::Quit() {
  int code = host_.Quit();
  app_.SetRenderer(nullptr);
  app_.SetAudioBackend(nullptr);
  engine::Application::SetPlatform(nullptr);
  engine::StoreServices::Install(nullptr);
  sdk::DocumentFetcher::Install(nullptr);
  engine::Debug::Log("web: stopped (exit code " + std::to_string(code) + ")");
}

}  // namespace oneline
