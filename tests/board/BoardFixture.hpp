#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelFile.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Audio.hpp"
#include "engine/Input.hpp"
#include "engine/Math.hpp"
#include "engine/Rendering.hpp"
#include "engine/RunState.hpp"
#include "flow/LevelInfo.hpp"

namespace game {
class OneLineManager;
class OneLineAudio;
}  // namespace game
using namespace game;

namespace boardtest {

inline constexpr float kDt = 1 / 60.f;

// A straight edge from a to b with `count` evenly spaced points, both ends included.
std::vector<engine::Vector2> Line(engine::Vector2 a, engine::Vector2 b, int count);

// A figure from corner positions and edges given by their two corners and points; every other field
// keeps the default of a fresh component.
struct EdgeDef {
  int from, to;
  std::vector<engine::Vector2> points;  // empty: the two corners only
};
LevelFile Figure(std::vector<engine::Vector2> corners, std::vector<EdgeDef> edges);

// The play scene around one figure, as far as the board sees it: a main camera that maps screen pixels
// to world units exactly for multiples of 1/64 (1024 x 1024 screen, orthographic size 8), a disabled
// manager carrying one catalogue entry (its Awake registers the instance; its start routine never
// runs), the sound player, the cross, the pencil marker and the hard-level intro.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the manager and the figure, then runs the figure's first frame (its set-up). The catalogue
  // holds `entries` copies of the entry; the figure is the one at `index`.
  void Build(const LevelFile& file, bool hardLevel = false, int entries = 1, int index = 0);
  // Only the manager's and the scene's objects; the figure comes from BuildFigure.
  void BuildScene(const LevelFile& file, bool hardLevel = false, int entries = 1, int index = 0);
  void BuildFigure();

  engine::Touch TouchAt(engine::Vector2 world, engine::TouchPhase phase, int finger = 0) const;
  // One frame with exactly these touches.
  void Frame(std::vector<engine::Touch> touches);
  void Frame(engine::TouchPhase phase, engine::Vector2 world) { Frame({TouchAt(world, phase)}); }
  void Began(engine::Vector2 world) { Frame(engine::TouchPhase::Began, world); }
  void Moved(engine::Vector2 world) { Frame(engine::TouchPhase::Moved, world); }
  void Ended(engine::Vector2 world) { Frame(engine::TouchPhase::Ended, world); }
  void NoTouch(int frames = 1);
  // Moves the finger in steps of at most `step` world units, one frame each, ending on `to`.
  void MoveTo(engine::Vector2 from, engine::Vector2 to, float step = 0.1f);
  // A stroke along `route`: began at its first point, moved along it, then held on the last point for
  // a few frames so that the arrival test sees the last projection.
  void Stroke(const std::vector<engine::Vector2>& route, bool lift = false);
  // Traces edge `index` from the corner the stroke stands on to its other corner.
  void TraceEdge(int index);

  // Observations.
  std::vector<engine::Vector3> DrawnLine(int edge) const;
  bool DrawnLineShown(int edge) const;
  engine::Vector2 PointPosition(int edge, int k) const;
  engine::Vector2 CornerPosition(int corner) const;
  int CornerIndex(const engine::Ref<OneLineCorner>& corner) const;
  std::vector<int64_t> Vibrations() const;
  // The level names of the game-analytics progression events of `status` ("Fail", "Start", ...).
  std::vector<std::string> LevelEvents(const std::string& status) const;
  bool FailClipPlaying() const;

  engine::ScopedRunState runState;  // before the app: its objects' teardown still reaches the stores
  engine::App app;
  engine::Camera* cam = nullptr;
  OneLineManager* manager = nullptr;
  OneLineAudio* audio = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::AudioClipRef failClip;
  engine::GameObject* cross = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* hardIntro = nullptr;
  OneLineLevel* level = nullptr;
  engine::Gradient entryColor;
  std::filesystem::path dataDir;
  engine::Vector2 lastTouch{};
};

}  // namespace boardtest
