#include "engine/Host.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace engine {

void Host::Init(int firstScene) {
  Application::CancelQuit();
  paused_ = false;
  app_.LoadSceneImmediately(firstScene);
}

void Host::Event(HostEvent event) {
  switch (event) {
    case HostEvent::Pause:
    case HostEvent::Resume: {
      bool paused = event == HostEvent::Pause;
      if (paused == paused_) return;  // minimising also takes the focus: one pause, not two
      paused_ = paused;
      Debug::Log(paused ? "application paused" : "application resumed");
      app_.NotifyPause(paused);
      Application::RaisePause(paused);
      return;
    }
    case HostEvent::QuitRequested:
      if (!Application::QuitRequested()) Application::Quit(0);
      return;
  }
}

bool Host::running() const { return !Application::QuitRequested(); }

PixelRect Host::Letterbox(int outputWidth, int outputHeight, float widest) {
  if (outputWidth <= 0 || outputHeight <= 0 || !(widest > 0))
    return {0, 0, std::max(0, outputWidth), std::max(0, outputHeight)};
  int w = outputWidth, h = outputHeight;
  if (float(w) / float(h) > widest) w = int(std::lround(float(h) * widest));
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

void Host::Resize(int pixelWidth, int pixelHeight, float pixelRatio) {
  viewport_ = Letterbox(pixelWidth, pixelHeight, kWidest);
  pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
  app_.SetScreenSize({float(viewport_.width), float(viewport_.height)});
}

Vector2 Host::ToScreen(float x, float y) const {
  return {x * pixelRatio_ - float(viewport_.x), float(viewport_.y + viewport_.height) - y * pixelRatio_};
}

Vector2 Host::ScreenToWindow(Vector2 screen) const {
  return {(screen.x + float(viewport_.x)) / pixelRatio_,
          (float(viewport_.y + viewport_.height) - screen.y) / pixelRatio_};
}

void Host::Pointer(const PointerEvent& event) {
  using Type = PointerMapper::Event::Type;
  pointersReported_ = true;
  Vector2 screen = ToScreen(event.x, event.y);
  pointers_.Feed({event.type, event.finger, screen});
  if (event.finger != 0) return;
  auto& in = app_.input();
  in.mousePosition = screen;
  if (event.type == Type::Down) in.mouseDown[0] = in.mouseHeld[0] = true;
  if (event.type == Type::Up) {
    in.mouseUp[0] = true;
    in.mouseHeld[0] = false;
  }
}

void Host::Focus(bool focused) {
  if (!focused) pointers_.Feed({PointerMapper::Event::Type::Cancel, 0, {}});
}

bool Host::Iterate(float deltaTime, const std::vector<Touch>* touches) {
  if (!running()) return false;
  if (pointersReported_) app_.input().touches = pointers_.NextFrame();
  if (touches) app_.input().touches = *touches;
  app_.Step(std::clamp(deltaTime, 0.0f, kLongestFrame));
  if (running()) return true;
  Debug::Log("quit requested after frame " + std::to_string(app_.frameCount()));
  return false;
}

int Host::Quit() {
  int code = Application::QuitRequested() ? Application::QuitExitCode() : 0;
  Application::CancelQuit();
  return code;
}

}  // namespace engine
