#pragma once
#include "engine/App.hpp"

namespace engine {

// What a front end reports between frames.
enum class HostEvent {
  Pause,          // the app went to the background: minimised, lost focus, hidden tab
  Resume,         // it came back
  QuitRequested,  // the player closed the window
};

// The one host every front end drives. It owns nothing but the call order: Init once, Event for
// whatever the platform reports, Iterate once per frame for as long as it returns true, then Quit.
// The desktop loop, the headless runner and a browser's animation frame differ only in who calls
// Iterate and with which frame time.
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
  // Runs one frame unless a quit was asked for; false once the run is to end (Application::Quit or a
  // closed window), in which case the front end stops calling it.
  bool Iterate(float deltaTime);
  // Ends the run and returns the process exit code the quit asked for (0 when none did).
  int Quit();

  bool running() const;
  bool paused() const { return paused_; }
  App& app() { return app_; }

 private:
  App& app_;
  bool paused_ = false;
};

}  // namespace engine
