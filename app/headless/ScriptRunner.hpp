#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Expected.hpp"
#include "engine/Json.hpp"

namespace oneline {

// One step of a headless script, checked before anything runs.
struct ScriptStep {
  // No step runs more frames than this (wait, frames, multitouch, a stroke's moves): a script
  // cannot make the runner spin for ever. About 4.6 hours of game time.
  static constexpr long long kMaxFrames = 1'000'000;
  static constexpr double kMaxCoordinate = 1e6;  // |x|, |y| of world points and the stroke spacing
  enum class Kind { Wait, Frames, Touch, Stroke, Multitouch, Press, Prefs, Screenshot };
  Kind kind;
  double seconds = 0;
  int frames = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  std::vector<engine::Vector2> points;
  float spacing = 0.1f;
  bool lift = true;
  std::string name;  // object to press, or screenshot file
  std::vector<std::pair<std::string, int>> prefs;
};

engine::Expected<std::vector<ScriptStep>> ParseScript(const engine::Json& json, const std::string& source);
engine::Expected<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path);

// Runs a script against an app at a fixed 1/60 s per frame, turning world points into touches
// through the main camera as it stands in each frame.
class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  struct Hooks {
    std::function<void()> beforeFrame;
    std::function<bool(const std::string& file, std::string& error)> screenshot;
  };

  ScriptRunner(engine::App& app, Hooks hooks) : app_(app), hooks_(std::move(hooks)) {}
  // Returns false with `error` set when a step cannot run (a missing object to press).
  bool Run(const std::vector<ScriptStep>& steps, std::string& error);
  long long framesRun() const { return frames_; }

 private:
  bool RunStep(const ScriptStep& step, std::string& error);
  void Frame(std::vector<engine::Touch> touches);
  void FrameWithHeld();
  engine::Vector2 ToScreen(engine::Vector2 world) const;

  engine::App& app_;
  Hooks hooks_;
  std::optional<engine::Vector2> held_;  // world position of a finger left down
  long long frames_ = 0;
};

}  // namespace oneline
