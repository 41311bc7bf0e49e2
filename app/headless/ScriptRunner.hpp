#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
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
  enum class Kind { Wait, Frames, Touch, Stroke, Multitouch, Press, Prefs, Screenshot, Ad, Pause, AdvanceClock };
  Kind kind;
  double seconds = 0;  // wait, or how far advanceClock moves the local clock
  int frames = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  std::vector<engine::Vector2> points;
  float spacing = 0.1f;
  bool lift = true;
  bool paused = false;
  std::string name;  // object to press, screenshot file, or the ad action ("watch", "close")
  std::vector<std::pair<std::string, int>> prefs;
};

engine::Expected<std::vector<ScriptStep>> ParseScript(const engine::Json& json, const std::string& source);
engine::Expected<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path);

// Runs a script by iterating the host at a fixed 1/60 s per frame (or through Hooks::frame), turning world points into
// touches through the main camera as it stands in each frame. A quit asked for by the game ends the run early, as a
// normal end.
class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  struct Hooks {
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<void()> beforeFrame;  // before every frame the runner steps (tests look at the last one)
    // Runs one frame with these touches in place of a fixed step (the window, in real time); false
    // once it closed. Unset: the host is iterated by kFrame.
    std::function<bool(const std::vector<engine::Touch>& touches)> frame;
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
  void Frame(std::vector<engine::Touch> touches);
  void FrameWithHeld();
  engine::Vector2 ToScreen(engine::Vector2 world) const;

  engine::Host& host_;
  engine::App& app_;
  Hooks hooks_;
  std::optional<engine::Vector2> held_;  // world position of a finger left down
  long long frames_ = 0;
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace oneline
