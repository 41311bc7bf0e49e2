// oneline-soak: the whole game under a seeded stream of random touches, strokes and presses, with
// the play invariants checked after every frame.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/platform/DesktopServices.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "board/LevelGraph.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Host.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "scenes/Game.hpp"

#ifndef ONELINE_SOURCE_DIR
// Used when the build does not define the path: the game's sourceDir is then the directory the
// program is started from.
#define ONELINE_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using game::OneLineLevel;
using game::OneLineManager;

namespace {

constexpr const char* kUsage =
    "usage: oneline-soak [--frames N] [--seed S] [--catalogue FILE]\n"
    "\n"
    "Plays the game headless for N frames (default 100000) of 1/60 s under a stream of random touches,\n"
    "strokes along the figures' routes, taps and button presses drawn from seed S (default 1), over the\n"
    "whole catalogue. After every frame it checks that each traced edge is drawn from corner to corner,\n"
    "that no touch changed the board while a panel was open, and (after the first tenth) that the number\n"
    "of live objects stays within what the warm-up reached. Exits 0 when every check held, 1 with the\n"
    "frame and the broken invariant otherwise, 2 on bad arguments or a game that does not start.\n";

struct Options {
  long long frames = 100000;
  unsigned seed = 1;
  fs::path catalogue;
};

// Fills o and returns true, or sets error and returns false; the comma in the return statements
// assigns the message and then yields false. Options come in name and value pairs, except --help,
// which exits at once with status 0.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      exit(0);
    }
    // Runs before the name is known to be valid, so a last argument without a value gets this
    // message even when it is no option at all.
    if (i + 1 >= argc) return error = a + " needs a value (or is unknown)", false;
    std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--frames") {
      o.frames = std::strtoll(v.c_str(), &end, 10);
      // strtoll leaves end at the first character it did not use, so "12x" is refused by *end. An
      // empty value parses as 0 and is refused by the lower bound.
      if (*end || o.frames < 1) return error = "--frames must be a whole number >= 1", false;
    } else if (a == "--seed") {
      o.seed = unsigned(std::strtoul(v.c_str(), &end, 10));
      if (*end) return error = "--seed must be a whole number", false;
    } else if (a == "--catalogue") {
      o.catalogue = v;
    } else {
      return error = "unknown option " + a, false;
    }
  }
  return true;
}

// Plays one gesture at a time: Plan fills plan_ with one entry per frame, and Run takes them off
// the front and gives each to Step, which advances the game and checks it. The host, app and game
// are held by reference and must outlive this object.
class Soak {
 public:
  Soak(engine::Host& host, oneline::Game& game, unsigned seed)
      : host_(host), app_(host.app()), game_(game), rng_(seed) {}

  // Returns the broken invariant, or "" when the run held.
  std::string Run(long long frames) {
    // A tenth of the run, but at least one frame: 100000 frames warm up for 10000, 5 frames for 1.
    const long long warmUp = std::max(1LL, frames / 10);
    while (frame_ < frames) {
      if (plan_.empty()) Plan();
      Touch next = plan_.front();
      plan_.erase(plan_.begin());
      std::string broken = Step(next);
      if (!broken.empty()) return "frame " + std::to_string(frame_) + ": " + broken;
      // Step has already counted this frame, and frame_ rises by one per step, so the limit is
      // fixed exactly once, from the highest count seen so far.
      if (frame_ == warmUp) warmObjects_ = peakObjects_;
      // Allows a quarter more than the warm-up peak plus 64, so that small scenes have room too: a
      // peak of 400 gives a limit of 400 + 100 + 64 = 564.
      if (frame_ > warmUp && app_.objectCount() > warmObjects_ + warmObjects_ / 4 + 64)
        return "frame " + std::to_string(frame_) + ": " + std::to_string(app_.objectCount()) +
               " live objects, up from at most " + std::to_string(warmObjects_) + " during the warm-up";
    }
    return "";
  }
  long long levelsCompleted() const { return completed_; }

 private:
  // Marks a planned frame without a pointer event; real touches use finger 0.
  static constexpr int kNoTouch = -1;

  // Converts with the camera present when the gesture is planned, not when it is played. Without a
  // main camera the point passes through unchanged.
  Vector2 Screen(Vector2 world) const {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->WorldToScreenPoint(engine::Vector3(world)).xy() : world;
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  // Gives 0 to n - 1. n must be at least 1, as the remainder by 0 is undefined.
  int Below(int n) { return int(rng_() % unsigned(n)); }

  void Add(Vector2 screen, TouchPhase phase) { plan_.push_back({0, screen, {}, phase}); }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) plan_.push_back({kNoTouch, {}, {}, TouchPhase::Stationary});
  }
  // Plays a polyline as one press, a move per frame and a release. spacing is the longest step in
  // world units, so a smaller value means a slower finger.
  void StrokeThrough(const std::vector<Vector2>& world, float spacing) {
    if (world.empty()) return;
    Add(Screen(world[0]), TouchPhase::Began);
    for (size_t i = 1; i < world.size(); ++i) {
      // Rounding up keeps each step within spacing: length 1 at spacing 0.4 gives 3 moves of a
      // third. The minimum of 1 keeps the division below valid when two points coincide.
      int n = std::max(1, int(std::ceil(Vector2::Distance(world[i - 1], world[i]) / spacing)));
      for (int k = 1; k <= n; ++k)
        Add(Screen(Vector2::Lerp(world[i - 1], world[i], float(k) / float(n))), TouchPhase::Moved);
    }
    Add(Screen(world.back()), TouchPhase::Ended);
  }

  // The next few frames of input: one gesture.
  void Plan() {
    OneLineManager* m = OneLineManager::inst.get();

    int pick = Below(100);
    // Needs a manager and an index inside the catalogue. When either is lacking, a pick below 30
    // falls through to the random stroke, which then covers 0 to 54 instead of 30 to 54.
    if (pick < 30 && m && m->levelIndex >= 0 && size_t(m->levelIndex) < game_.levels().size()) {
      auto route = game::LevelGraph::FindEulerRoute(*game_.levels()[size_t(m->levelIndex)].figure);
      if (route) StrokeThrough(route->points, Uniform(0.05f, 0.4f));
    } else if (pick < 55) {
      std::vector<Vector2> points(size_t(2 + Below(5)));
      // The range goes a little past the play area of 4.5 by 6 around the centre, so strokes also
      // start, end and pass outside it.
      for (auto& p : points) p = {Uniform(-5, 5), Uniform(-7, 7)};
      StrokeThrough(points, Uniform(0.1f, 0.8f));
    } else if (pick < 75) {
      PressSomeButton();
    } else if (pick < 85) {
      Vector2 at{Uniform(0, app_.screenSize().x), Uniform(0, app_.screenSize().y)};
      Add(at, TouchPhase::Began);
      // Holds the finger down for 0 to 2 extra frames between press and release.
      Idle(Below(3));
      Add(at, TouchPhase::Ended);
    } else if (pick < 88) {
      // The key goes to the host at once and adds nothing to plan_; the idle frame added below
      // lets the game run with it.
      host_.Key(engine::HostKey::Escape);
    } else {
      Idle(1 + Below(90));
    }
    // Run reads plan_.front() right after this, so the plan must not stay empty, as it does after
    // the Escape key or when no route is found.
    if (plan_.empty()) Idle(1);
  }

  void PressSomeButton() {
    std::vector<engine::RectTransform*> buttons;
    for (auto* b : app_.FindObjectsOfType<engine::Button>())
      if (auto* rt = b->gameObject()->GetComponent<engine::RectTransform>()) buttons.push_back(rt);
    if (buttons.empty()) return Idle(1);
    // Half the presses go to a way out of an open panel, so that play moves on through the catalogue.
    std::vector<engine::RectTransform*> ways;
    for (auto* rt : buttons) {
      const std::string& name = rt->gameObject()->name;
      if (name.find("Close") != std::string::npos || name.find("Continue") != std::string::npos) ways.push_back(rt);
    }
    // With 8 buttons of which one is a way out, that one is pressed with a chance of 1/2 + 1/2 *
    // 1/8, about 56%.
    if (!ways.empty() && Below(2) == 0) buttons = ways;
    Vector2 c = buttons[size_t(Below(int(buttons.size())))]->ScreenRect().center();
    Add(c, TouchPhase::Began);
    Add(c, TouchPhase::Ended);
  }

  // What Step compares across a frame: which level was there, which edges were traced and whether
  // it was complete. It stays empty when there is no manager or level.
  struct Board {
    engine::Ref<OneLineLevel> level;
    std::vector<bool> traced;
    bool done = false;
  };
  static Board Look() {
    Board b;
    OneLineManager* m = OneLineManager::inst.get();
    if (!m || !m->level) return b;
    b.level = m->level;
    b.done = m->level->allCompleted;
    for (const auto& p : m->level->paths) b.traced.push_back(p.isCompleted);
    return b;
  }

  // A traced edge is drawn whole: its drawn line is on and runs from one of its corners to the other.
  static std::string CheckLines(const OneLineLevel& level) {
    for (size_t i = 0; i < level.paths.size(); ++i) {
      const auto& p = level.paths[i];
      if (!p.isCompleted) continue;
      engine::LineRenderer* line = p.lineDraw.get();
      if (!line || !line->gameObject()->activeInHierarchy() || line->positionCount() < 2)
        return "edge " + std::to_string(i) + " counts as traced but its drawn line is not shown";
      if (!p.corners[0] || !p.corners[1]) return "edge " + std::to_string(i) + " lost a corner";
      Vector2 a = p.corners[0]->transform()->position().xy(), b = p.corners[1]->transform()->position().xy();
      Vector2 s = line->GetPosition(0).xy(), e = line->GetPosition(line->positionCount() - 1).xy();
      // Such a line stores its points relative to its own transform, while the corners are read in
      // world space, so the ends must be converted before they are compared.
      if (!line->useWorldSpace) {
        s = line->transform()->TransformPoint(engine::Vector3(s)).xy();
        e = line->transform()->TransformPoint(engine::Vector3(e)).xy();
      }
      const float tolerance = 0.05f;
      // An edge may be traced from either corner, so both directions count. The two ends must
      // match different corners; a line that returns to its start fails.
      bool forward = Vector2::Distance(s, a) < tolerance && Vector2::Distance(e, b) < tolerance;
      bool backward = Vector2::Distance(s, b) < tolerance && Vector2::Distance(e, a) < tolerance;
      if (!forward && !backward)
        return "edge " + std::to_string(i) + " counts as traced but its drawn line runs from " +
               game::LevelGraph::FormatPoint(s) + " to " + game::LevelGraph::FormatPoint(e);
    }
    return "";
  }

  // Takes a snapshot, sends the touch, runs one frame and compares. Returns the broken invariant
  // or "", like Run, which adds the frame number.
  std::string Step(const Touch& touch) {
    OneLineManager* before = OneLineManager::inst.get();
    bool blocked = before && !before->IsPlayable();
    Board was = Look();
    // Reported as a platform reports a pointer; a frame without one leaves a finger that is down
    // where it is.
    if (touch.fingerId != kNoTouch) {
      using Type = engine::PointerMapper::Event::Type;
      Type type = touch.phase == TouchPhase::Began   ? Type::Down
                  : touch.phase == TouchPhase::Ended ? Type::Up
                                                     : Type::Move;
      host_.Pointer(host_.PointerAt(type, touch.fingerId, touch.position));
    }
    // Returns before frame_ is raised, so the number reported for a quit is that of the last
    // finished frame.
    if (!host_.Iterate(1.0f / 60.0f)) return "the game asked to quit";
    ++frame_;
    peakObjects_ = std::max(peakObjects_, app_.objectCount());
    Board now = Look();
    // Counts only the change to complete. A finished level that stays on screen is not counted
    // again, but a different level that is complete is.
    if (now.done && !(was.level == now.level && was.done)) ++completed_;
    if (!now.level) return "";
    if (auto broken = CheckLines(*now.level); !broken.empty()) return broken;
    // Fetched again because the frame may have replaced or removed the manager read at the top.
    OneLineManager* after = OneLineManager::inst.get();
    bool stillBlocked = after && !after->IsPlayable();
    // The panel must block play both before and after the frame, as the touch itself may open or
    // close it. The same level and edge count make index i mean the same edge in both snapshots.
    if (blocked && stillBlocked && was.level == now.level && was.traced.size() == now.traced.size())
      for (size_t i = 0; i < now.traced.size(); ++i)
        if (now.traced[i] && !was.traced[i]) return "edge " + std::to_string(i) + " was traced while a panel was open";
    return "";
  }

  engine::Host& host_;
  engine::App& app_;
  oneline::Game& game_;
  std::mt19937 rng_;
  std::vector<Touch> plan_;
  long long frame_ = 0, completed_ = 0;
  size_t peakObjects_ = 0, warmObjects_ = 0;
};

}  // namespace

// Exit status is collected in code instead of returned early once the data folder exists, so the
// clean-up at the end also runs after a failure.
int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseArgs(argc, argv, o, error)) {
    std::cerr << "oneline-soak: " << error << "\n" << kUsage;
    return 2;
  }
  engine::Debug::SetQuiet(true);
  oneline::platform::DesktopServices services;
  // Presses reach the privacy button: record, never launch a browser.
  oneline::platform::RecordingPlatform recorder;
  engine::Application::SetPlatform(&recorder);
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/oneline-soak-XXXXXX";
  fs::path data = mkdtemp(pattern);
  int code = 0;
  {
    engine::App app;
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = data;
    config.catalogue = o.catalogue;
    // The same seed feeds the game and the gestures of Soak, so the one seed printed with a
    // failure covers both.
    config.seed = o.seed;
    config.consentAcceptAll = true;  // the consent form is the consent tests' business
    config.memoryMb = 4096;
    auto game = oneline::Game::Create(app, config);
    if (!game) {
      std::cerr << "oneline-soak: " << game.error() << '\n';
      code = 2;
    } else {
      engine::Host host(app);
      host.Resize(540, 960, 1);
      host.Init(1);
      Soak soak(host, **game, o.seed);
      std::string broken = soak.Run(o.frames);
      if (broken.empty()) {
        std::cout << "oneline-soak: " << o.frames << " frames, seed " << o.seed << ", " << soak.levelsCompleted()
                  << " levels completed; every invariant held\n";
      } else {
        std::cerr << "oneline-soak: seed " << o.seed << ", " << broken << '\n';
        code = 1;
      }
    }
  }
  // The block above has ended, so the host, game and app are destroyed before their data folder
  // goes and before the platform is unset. The error code keeps a failed removal from throwing and
  // changing the result.
  std::error_code ec;
  fs::remove_all(data, ec);
  engine::Application::SetPlatform(nullptr);
  return code;
}
