/*
 * Turns a front end's reports into app state and steps the app frame by frame. Pointer events
 * gather in pointers_ until the next Iterate hands them over as touches, while keys and mouse
 * state reach the app at once. Resize sets the viewport and pixel ratio that both directions of
 * pointer mapping use, so it has to come before the first pointer. The quit request is kept in
 * Application; Init and Quit clear it.
 */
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
      // A quit already asked for keeps its exit code instead of having it replaced by 0.
      if (!Application::QuitRequested()) Application::Quit(0);
      return;
  }
}

bool Host::running() const { return !Application::QuitRequested(); }

PixelRect Host::Letterbox(int outputWidth, int outputHeight, float widest) {
  // Written as a negation so that a NaN `widest` is caught too.
  if (outputWidth <= 0 || outputHeight <= 0 || !(widest > 0))
    return {0, 0, std::max(0, outputWidth), std::max(0, outputHeight)};
  int w = outputWidth, h = outputHeight;
  // With `widest` 0.75, 1920x1080 gives w = 810 and a left margin of 555; 600x1000 is narrow
  // enough and stays whole.
  if (float(w) / float(h) > widest) w = int(std::lround(float(h) * widest));
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

void Host::Resize(int pixelWidth, int pixelHeight, float pixelRatio, float widest) {
  viewport_ = Letterbox(pixelWidth, pixelHeight, widest);
  pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
  app_.SetScreenSize({float(viewport_.width), float(viewport_.height)});
}

Vector2 Host::ToScreen(double x, double y) const {
  // Flips y. With ratio 2 and viewport {555, 0, 810, 1080}, window point (480, 100) becomes (405,
  // 880).
  return {float(x * pixelRatio_ - viewport_.x), float(viewport_.y + viewport_.height - y * pixelRatio_)};
}

Vector2 Host::ScreenToWindow(Vector2 screen) const {
  PointerEvent e = PointerAt(PointerMapper::Event::Type::Move, 0, screen);
  return {float(e.x), float(e.y)};
}

PointerEvent Host::PointerAt(PointerMapper::Event::Type type, int finger, Vector2 screen) const {
  return {type, finger, (double(screen.x) + viewport_.x) / pixelRatio_,
          (viewport_.y + viewport_.height - double(screen.y)) / pixelRatio_};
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

PlatformAction Host::Key(HostKey key) {
  app_.PressKey(key);
  return key == HostKey::F11 ? PlatformAction::ToggleFullScreen : PlatformAction::None;
}

bool Host::Iterate(float deltaTime) {
  if (!running()) return false;
  // Until a pointer has been reported, touches set on the input by other code are left alone.
  if (pointersReported_) app_.input().touches = pointers_.NextFrame();
  app_.Step(std::clamp(deltaTime, 0.0f, kLongestFrame));
  // Asked again because the step itself may have requested the quit.
  if (running()) return true;
  Debug::Log("quit requested after frame " + std::to_string(app_.frameCount()));
  return false;
}

int Host::Quit() {
  // The code is read first, since CancelQuit drops the request.
  int code = Application::QuitRequested() ? Application::QuitExitCode() : 0;
  Application::CancelQuit();
  return code;
}

}  // namespace engine
