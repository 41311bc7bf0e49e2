/*
 * Drives a run of the app: Init loads the first scene, Event passes on pauses and quit requests,
 * Iterate steps frames and Quit yields the exit code. The quit state lives in Application, so game
 * code and a closed window end the run the same way.
 */
#include "engine/Host.hpp"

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
      // A quit already asked for keeps its own exit code.
      if (!Application::QuitRequested()) Application::Quit(0);
      return;
  }
}

bool Host::running() const { return !Application::QuitRequested(); }

bool Host::Iterate(float deltaTime) {
  if (!running()) return false;
  app_.Step(deltaTime);
  // Asked again because the frame itself may have requested the quit.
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
