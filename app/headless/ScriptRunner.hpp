#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Expected.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"

namespace oneline {

// One step of a headless script, checked before anything runs.
struct ScriptStep {
  // No step runs more frames than this (wait, frames, multitouch, a stroke's moves): a script
  // cannot make the runner spin for ever. About 4.6 hours of game time.
  static constexpr long long kMaxFrames = 1'000'000;
  static constexpr double kMaxCoordinate = 1e6;  // |x|, |y| of world points and the stroke spacing
  enum class Kind { Wait, Frames, Touch, Stroke, Multitouch, Press, Prefs, Screenshot, Ad, Pause, AdvanceClock, Key };
  Kind kind;
  double seconds = 0;  // wait, or how far advanceClock moves the local clock
  int frames = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  std::vector<engine::Vector2> points;
  float spacing = 0.1f;
  bool lift = true;
  bool paused = false;
  std::string name;  // object to press, screenshot file, the ad action ("watch", "close") or the key
  std::vector<std::pair<std::string, int>> prefs;
};

engine::Expected<std::vector<ScriptStep>> ParseScript(const engine::Json& json, const std::string& source);
engine::Expected<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path);

// Runs a script by iterating the host at a fixed 1/60 s per frame (or through Hooks::frame), reporting its fingers to
// the host as a platform reports pointers: world points are aimed through the main camera as it stands in each frame,
// and a finger left down follows its world point. Keys go through the host too. A quit asked for by the game ends the
// run early, as a normal end.
class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  struct Hooks {
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<void()> beforeFrame;  // before every frame the runner steps (tests look at the last one)
    std::function<void()> fullscreen;   // F11; without a window there is nothing to make full-screen
    // Runs one frame in place of a fixed step (the window, in real time); false once it closed.
    // Unset: the host is iterated by kFrame.
    std::function<bool()> frame;
  };

  ScriptRunner(engine::Host& host, Hooks hooks) : host_(host), app_(host.app()), hooks_(std::move(hooks)) {}
  // Returns false with `error` set when a step cannot run (a missing object to press).
  bool Run(const std::vector<ScriptStep>& steps, std::string& error);
  // Runs frames until `settled` holds (a scene load and its start-up are over), at most maxFrames.
  // False when it still does not hold.
  bool Settle(const std::function<bool()>& settled, int maxFrames);
  long long framesRun() const { return frames_; }
  bool quit() const { return !host_.running(); }

 private:
  bool RunStep(const ScriptStep& step, std::string& error);
  // The full-screen ad on screen: "watch" runs it to its end (a video to its reward) and closes it,
  // "close" closes it as soon as its close control works.
  bool RunAd(const std::string& action, std::string& error);
  bool PressAt(const std::string& name, std::string& error);
  using PointerType = engine::PointerMapper::Event::Type;
  // A finger at a world point, reported to the host; one put down follows that point from then on.
  void Put(PointerType type, int finger, engine::Vector2 world);
  // A finger at a point of the screen (a tap on a control), reported to the host.
  void PutOnScreen(PointerType type, int finger, engine::Vector2 screen);
  // One frame: the fingers left down are aimed at their world points again, then the host steps.
  void Frame();
  engine::Vector2 ToScreen(engine::Vector2 world) const;

  struct Finger {
    engine::Vector2 world, screen;  // where it is meant to be, and where the host last heard it was
  };

  engine::Host& host_;
  engine::App& app_;
  Hooks hooks_;
  std::map<int, Finger> fingers_;  // the fingers this runner put down at world points
  long long frames_ = 0;
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace oneline
