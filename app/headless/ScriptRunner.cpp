/*
 * Parses a JSON script into steps and plays them on a host frame by frame. ParseScript checks the
 * whole script before anything runs, so a malformed step cannot leave a run half done. Run hands
 * the steps in order to RunStep, which sends pointers, keys or events to the host and calls Frame
 * where time has to pass. Touches are given as world points, and fingers_ remembers them with
 * their last screen points so that Frame can follow a moving camera. Once the host stops running,
 * no more frames or steps are played.
 */
#include "app/headless/ScriptRunner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/MainThreadQueue.hpp"
#include "engine/Prefs.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "sdk/AdStage.hpp"

namespace oneline {
using engine::Expected;
using engine::Json;
using engine::TouchPhase;
using engine::Vector2;

namespace {

using StepResult = Expected<ScriptStep>;

StepResult Fail(const std::string& where, const std::string& what) { return StepResult::Error(where + ": " + what); }

std::string Limit() { return std::to_string(ScriptStep::kMaxFrames); }

// The negated comparison also refuses NaN, which a plain "greater than" test would let through.
// The range is checked as a double, before narrowing to float can overflow.
bool Coordinate(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!(std::fabs(d) <= ScriptStep::kMaxCoordinate)) return false;
  out = static_cast<float>(d);
  return true;
}

// On failure out may already hold a new x, so callers must not use it then.
bool ReadPoint(const Json& j, Vector2& out) {
  return j.is_array() && j.size() == 2 && Coordinate(j[0], out.x) && Coordinate(j[1], out.y);
}

std::string Within() { return " with |x| and |y| at most " + std::to_string(int(ScriptStep::kMaxCoordinate)); }

// Frames a stroke takes: one to put the finger down, one per move, one to lift it.
double StrokeFrames(const ScriptStep& s) {
  // From (0, 0) to (1, 0) at spacing 0.3 with a lift: 2 + ceil(3.33) = 6 frames. The sum stays a
  // double because a tiny spacing can push it past the range of an int. The count has to match
  // what RunStep plays for a stroke.
  double frames = s.lift ? 2 : 1;
  for (std::size_t i = 1; i < s.points.size(); ++i)
    frames += std::ceil(double(Vector2::Distance(s.points[i - 1], s.points[i])) / double(s.spacing));
  return frames;
}

std::optional<TouchPhase> ReadPhase(const std::string& s) {
  if (s == "began") return TouchPhase::Began;
  if (s == "moved") return TouchPhase::Moved;
  if (s == "stationary") return TouchPhase::Stationary;
  if (s == "ended") return TouchPhase::Ended;
  if (s == "cancelled" || s == "canceled") return TouchPhase::Canceled;
  return std::nullopt;
}

struct StepAction {
  const char* name;
  std::vector<const char*> options;  // keys the action takes besides its own
};

// Each step is one action; only its own options may come with it.
const std::vector<StepAction>& Actions() {
  // "multitouch" has to stay ahead of "frames": FindAction takes a later action name as an option
  // only when the action that owns it has been found already.
  static const std::vector<StepAction> actions = {
      {"wait", {}},
      {"multitouch", {"frames"}},
      {"frames", {}},
      {"touch", {"at"}},
      {"stroke", {"spacing", "lift"}},
      {"press", {}},
      {"prefs", {}},
      {"screenshot", {}},
      {"ad", {}},
      {"pause", {}},
      {"advanceClock", {}},
      {"key", {}},
  };
  return actions;
}

std::string ActionList() {
  std::string list;
  const auto& actions = Actions();
  // The last name is joined with " or ", the others with commas.
  for (std::size_t i = 0; i < actions.size(); ++i)
    list += std::string(i == 0 ? "" : i + 1 == actions.size() ? " or " : ", ") + actions[i].name;
  return list;
}

// The step's one action, or an error naming the second action or the key that belongs to none.
Expected<const StepAction*> FindAction(const Json& j, const std::string& where) {
  using R = Expected<const StepAction*>;
  const StepAction* found = nullptr;
  for (const auto& action : Actions()) {
    if (!j.contains(action.name)) continue;
    // "frames" is multitouch's option as well as an action of its own.
    if (found &&
        std::find(found->options.begin(), found->options.end(), std::string_view(action.name)) != found->options.end())
      continue;
    if (found)
      return R::Error(where + ": a step has one action; this one has both \"" + found->name + "\" and \"" +
                      action.name + "\"");
    found = &action;
  }
  if (!found) return R::Error(where + ": unknown step; expected " + ActionList());
  // The second pass looks at every key of the step, so a misspelt or misplaced one is reported
  // instead of ignored. For example, "at" beside "wait" is an error.
  for (const auto& [key, value] : j.items()) {
    if (key == found->name) continue;
    if (std::find(found->options.begin(), found->options.end(), std::string_view(key)) != found->options.end())
      continue;
    std::string known;
    for (const char* option : found->options) known += std::string(known.empty() ? "" : ", ") + option;
    return R::Error(where + ": \"" + key + "\" is not a key of a " + found->name + " step" +
                    (known.empty() ? "" : " (it takes " + known + ")"));
  }
  return found;
}

StepResult ParseStep(const Json& j, const std::string& where) {
  if (!j.is_object()) return Fail(where, "a step must be an object");
  // The action found serves only as a check here. The chain below works out the kind again, and it
  // has to test "multitouch" before "frames" because a multitouch step may hold both keys.
  if (auto action = FindAction(j, where); !action) return StepResult::Error(action.error());
  ScriptStep s{};
  // False for a key that is missing, not a number or not finite. Optional keys therefore need
  // their own contains() test first, to tell absent from wrong.
  auto number = [&](const char* key, double& out) {
    if (!j.contains(key)) return false;
    if (!j[key].is_number()) return false;
    out = j[key].get<double>();
    return std::isfinite(out);
  };
  if (j.contains("wait")) {
    s.kind = ScriptStep::Kind::Wait;
    if (!number("wait", s.seconds) || s.seconds < 0) return Fail(where, "\"wait\" must be a number of seconds >= 0");
    // The length is compared in frames, so a wait has the same limit as the other steps: at 1/60 s
    // a frame, 2 seconds count as 120.
    if (s.seconds / double(ScriptRunner::kFrame) > double(ScriptStep::kMaxFrames))
      return Fail(where, "\"wait\" runs more than " + Limit() + " frames, the limit for one step");
  } else if (j.contains("multitouch")) {
    s.kind = ScriptStep::Kind::Multitouch;
    const Json& pts = j["multitouch"];
    if (!pts.is_array() || pts.size() != 2) return Fail(where, "\"multitouch\" must hold two points [x, y]");
    for (auto& p : pts) {
      Vector2 v;
      if (!ReadPoint(p, v)) return Fail(where, "\"multitouch\" points must be [x, y] numbers" + Within());
      s.points.push_back(v);
    }
    // One frame unless the step says otherwise. The value stays a double until it has passed the
    // limit, since converting one too large for an int is undefined.
    double n = 1;
    if (j.contains("frames") && (!number("frames", n) || n < 1 || n != std::floor(n)))
      return Fail(where, "\"frames\" must be a whole number >= 1");
    if (n > ScriptStep::kMaxFrames)
      return Fail(where, "\"frames\" is more than " + Limit() + ", the limit for one step");
    s.frames = int(n);
  } else if (j.contains("frames")) {
    s.kind = ScriptStep::Kind::Frames;
    double n;
    if (!number("frames", n) || n < 0 || n != std::floor(n))
      return Fail(where, "\"frames\" must be a whole number >= 0");
    if (n > ScriptStep::kMaxFrames)
      return Fail(where, "\"frames\" is more than " + Limit() + ", the limit for one step");
    s.frames = int(n);
  } else if (j.contains("touch")) {
    s.kind = ScriptStep::Kind::Touch;
    if (!j["touch"].is_string()) return Fail(where, "\"touch\" must be a phase name");
    auto phase = ReadPhase(j["touch"].get<std::string>());
    if (!phase) return Fail(where, "\"touch\" must be began, moved, stationary, ended or cancelled");
    s.phase = *phase;
    Vector2 at;
    if (!j.contains("at") || !ReadPoint(j["at"], at)) return Fail(where, "\"at\" must be a point [x, y]" + Within());
    s.points = {at};
  } else if (j.contains("stroke")) {
    s.kind = ScriptStep::Kind::Stroke;
    const Json& pts = j["stroke"];
    if (!pts.is_array() || pts.empty()) return Fail(where, "\"stroke\" must be a non-empty list of points");
    for (size_t i = 0; i < pts.size(); ++i) {
      Vector2 v;
      if (!ReadPoint(pts[i], v))
        return Fail(where, "\"stroke\"[" + std::to_string(i) + "] must be a point [x, y]" + Within());
      s.points.push_back(v);
    }
    if (j.contains("spacing")) {
      double d;
      // The last test catches a positive double too small for a float, such as 1e-60. It would
      // become a spacing of 0, by which the stroke's distances are divided.
      if (!number("spacing", d) || d <= 0 || d > ScriptStep::kMaxCoordinate || float(d) <= 0)
        return Fail(where,
                    "\"spacing\" must be a number > 0 and at most " + std::to_string(int(ScriptStep::kMaxCoordinate)));
      s.spacing = float(d);
    }
    if (j.contains("lift")) {
      if (!j["lift"].is_boolean()) return Fail(where, "\"lift\" must be true or false");
      s.lift = j["lift"].get<bool>();
    }
    // This check has to follow the reading of "spacing" and "lift", as both change the number of
    // frames.
    if (StrokeFrames(s) > ScriptStep::kMaxFrames)
      return Fail(where, "the stroke runs more than " + Limit() + " frames at this spacing, the limit for one step");
  } else if (j.contains("press")) {
    s.kind = ScriptStep::Kind::Press;
    if (!j["press"].is_string() || j["press"].get<std::string>().empty())
      return Fail(where, "\"press\" must name an object");
    s.name = j["press"].get<std::string>();
  } else if (j.contains("prefs")) {
    s.kind = ScriptStep::Kind::Prefs;
    if (!j["prefs"].is_object()) return Fail(where, "\"prefs\" must be an object of integer values");
    for (auto& [key, value] : j["prefs"].items()) {
      if (!value.is_number_integer()) return Fail(where, "\"prefs\".\"" + key + "\" must be an integer");
      // An unsigned value past INT64_MAX would read as a negative one.
      if (value.is_number_unsigned() ? value.get<unsigned long long>() > INT32_MAX
                                     : value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX)
        return Fail(where, "\"prefs\".\"" + key + "\" is outside 32 bits");
      long long v = value.get<long long>();
      s.prefs.push_back({key, int(v)});
    }
  } else if (j.contains("screenshot")) {
    s.kind = ScriptStep::Kind::Screenshot;
    if (!j["screenshot"].is_string()) return Fail(where, "\"screenshot\" must be a file name");
    // Two dots in a row are refused anywhere, so "a..b.png" fails as well, and the extension has
    // to be lower case.
    std::string name = j["screenshot"].get<std::string>();
    std::filesystem::path p(name);
    // Screenshots stay inside the screenshot folder.
    if (name.empty() || p.is_absolute() || name.find("..") != std::string::npos || p.extension() != ".png")
      return Fail(where, "\"screenshot\" must be a relative file name ending in .png, without \"..\"");
    // The system reads a name only up to a NUL, so "a\u0000.png" would write "a".
    if (name.find('\0') != std::string::npos)
      return Fail(where, "\"screenshot\" must be a file name without a NUL character");
    s.name = name;
  } else if (j.contains("ad")) {
    s.kind = ScriptStep::Kind::Ad;
    if (!j["ad"].is_string() || (j["ad"] != "watch" && j["ad"] != "close"))
      return Fail(where, "\"ad\" must be \"watch\" or \"close\"");
    s.name = j["ad"].get<std::string>();
  } else if (j.contains("pause")) {
    s.kind = ScriptStep::Kind::Pause;
    if (!j["pause"].is_boolean()) return Fail(where, "\"pause\" must be true (pause) or false (resume)");
    s.paused = j["pause"].get<bool>();
  } else if (j.contains("advanceClock")) {
    s.kind = ScriptStep::Kind::AdvanceClock;
    // Up to a year: enough for any freshness rule, and far from the clock's limits.
    if (!number("advanceClock", s.seconds) || s.seconds < 0 || s.seconds > 366.0 * 24 * 3600)
      return Fail(where, "\"advanceClock\" must be a number of seconds from 0 to 31622400");
  } else if (j.contains("key")) {
    s.kind = ScriptStep::Kind::Key;
    if (!j["key"].is_string() || (j["key"] != "Escape" && j["key"] != "F11"))
      return Fail(where, "\"key\" must be \"Escape\" or \"F11\"");
    s.name = j["key"].get<std::string>();
  } else {
    return Fail(where,
                "unknown step; expected wait, frames, touch, stroke, multitouch, press, prefs, screenshot, ad, pause, "
                "advanceClock or key");
  }
  return s;
}

}  // namespace

// Stops at the first bad step and returns its error, never a partial list. Steps are numbered from
// 1 in messages, the same way Run numbers them.
Expected<std::vector<ScriptStep>> ParseScript(const Json& json, const std::string& source) {
  using R = Expected<std::vector<ScriptStep>>;
  if (!json.is_array()) return R::Error(source + ": a script is a JSON array of steps");
  std::vector<ScriptStep> steps;
  for (size_t i = 0; i < json.size(); ++i) {
    auto step = ParseStep(json[i], source + ": step " + std::to_string(i + 1));
    if (!step) return R::Error(step.error());
    steps.push_back(*step);
  }
  return steps;
}

Expected<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path) {
  auto json = engine::ReadJsonFile(path);
  if (!json) return Expected<std::vector<ScriptStep>>::Error(json.error());
  return ParseScript(*json, path.string());
}

// Without a main camera the point is taken as a screen point already.
Vector2 ScriptRunner::ToScreen(Vector2 world) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  return cam->WorldToScreenPoint(engine::Vector3(world)).xy();
}

// Leaves fingers_ alone, so Frame does not re-aim this pointer. PressAt needs that, because its
// point comes from a screen rectangle and has no world point to follow.
void ScriptRunner::PutOnScreen(PointerType type, int finger, Vector2 screen) {
  if (host_.running()) host_.Pointer(host_.PointerAt(type, finger, screen));
}

// Down and Move record the finger so that Frame can keep it on its world point. Up and Cancel
// forget it, so no Move follows a finger that has gone.
void ScriptRunner::Put(PointerType type, int finger, Vector2 world) {
  if (!host_.running()) return;
  Vector2 screen = ToScreen(world);
  host_.Pointer(host_.PointerAt(type, finger, screen));
  if (type == PointerType::Down || type == PointerType::Move)
    fingers_[finger] = {world, screen};
  else
    fingers_.erase(finger);
}

// The order matters: held fingers are re-aimed first, then the beforeFrame hook runs, then the
// frame itself, which thus sees the corrected positions. Nothing happens once the host has
// stopped, and such calls are not counted in frames_.
void ScriptRunner::Frame() {
  if (!host_.running()) return;
  // The camera may have moved since: a finger held still stays on its world point.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    // The host may no longer have this pointer down even though no Up or Cancel went through Put.
    // The entry is dropped so that no Move is sent for it.
    if (!host_.pointerDown(it->first)) {
      it = fingers_.erase(it);
      continue;
    }
    Vector2 screen = ToScreen(it->second.world);
    // A Move goes out only when the screen point has changed, so with a still camera a held finger
    // makes no extra pointer events.
    if (!(screen == it->second.screen)) {
      host_.Pointer(host_.PointerAt(PointerType::Move, it->first, screen));
      it->second.screen = screen;
    }
    ++it;
  }
  if (hooks_.beforeFrame) hooks_.beforeFrame();
  // While a worker (a remote fetch) is under way, frames follow the clock, as in the window, so the
  // result lands at the game time it would there.
  using Clock = std::chrono::steady_clock;
  // A frame hook takes over the whole frame: neither the pacing nor host_.Iterate below runs, but
  // the frame still counts.
  if (hooks_.frame) {
    hooks_.frame();
    ++frames_;
    return;
  }
  if (app_.mainThread()->workInFlight())
    std::this_thread::sleep_until(lastFrame_ +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
  host_.Iterate(kFrame);
  // Taken after the frame, so the next paced wait is measured from here and a slow frame is not
  // followed by a burst of quick ones.
  lastFrame_ = Clock::now();
  ++frames_;
}

// A host that stops midway ends the run with true and leaves the remaining steps unplayed, so a
// quit by the game is not a failure. Callers have to ask quit() to tell the two apart.
bool ScriptRunner::Run(const std::vector<ScriptStep>& steps, std::string& error) {
  for (size_t i = 0; i < steps.size() && host_.running(); ++i) {
    if (!RunStep(steps[i], error)) {
      error = "step " + std::to_string(i + 1) + ": " + error;
      return false;
    }
  }
  return true;
}

// The condition is tested before each frame and once more at the end. An already settled state
// costs no frame, and one reached on the last allowed frame still counts.
bool ScriptRunner::Settle(const std::function<bool()>& settled, int maxFrames) {
  for (int i = 0; i < maxFrames && !settled() && host_.running(); ++i) Frame();
  return settled();
}

bool ScriptRunner::RunStep(const ScriptStep& s, std::string& error) {
  using K = ScriptStep::Kind;
  switch (s.kind) {
    case K::Wait: {
      // The wait is measured in game time. Half a second at normal speed is 30 frames of 1/60 s,
      // and the 1e-6 below keeps rounding in the summed time from adding one more. With the clock
      // stopped, the same wait ends after 30 + 1 = 31 frames.
      double end = app_.time() + s.seconds;
      // A stopped clock (time scale 0) still advances by whole frames of real time.
      long long maxFrames = (long long)std::ceil(s.seconds / kFrame) + 1;
      long long n = 0;
      // A slowed clock cannot stretch one step past the frame limit.
      while (app_.time() + 1e-6 < end && n < ScriptStep::kMaxFrames && host_.running()) {
        // Looked at on every pass because the time scale can change during the wait. The clock has
        // to be stopped now for the shorter bound to apply.
        if (app_.timeScale() <= 0 && n >= maxFrames) break;
        Frame();
        ++n;
      }
      return true;
    }
    case K::Frames:
      for (int i = 0; i < s.frames && host_.running(); ++i) Frame();
      return true;
    case K::Touch: {
      // "began" puts finger 0 down; the other phases move or lift the finger that is down. Without
      // one there is nothing to move or lift, and the frame runs with no touch.
      Vector2 at = s.points[0];
      // A stationary phase is sent as a Move to the given point, just like "moved".
      if (s.phase == TouchPhase::Began)
        Put(PointerType::Down, 0, at);
      else if (host_.pointerDown(0))
        Put(s.phase == TouchPhase::Ended      ? PointerType::Up
            : s.phase == TouchPhase::Canceled ? PointerType::Cancel
                                              : PointerType::Move,
            0, at);
      Frame();
      return true;
    }
    case K::Stroke: {
      // The finger goes down in a frame of its own, before the first move.
      Put(PointerType::Down, 0, s.points[0]);
      Frame();
      for (size_t i = 1; i < s.points.size(); ++i) {
        Vector2 a = s.points[i - 1], b = s.points[i];
        // Rounding up keeps each move no longer than the spacing. Over a distance of 1 at spacing
        // 0.3, n = 4 and the moves land at 0.25, 0.5, 0.75 and 1. A repeated point gives n = 0 and
        // no frame.
        int n = int(std::ceil(Vector2::Distance(a, b) / s.spacing));
        for (int k = 1; k <= n; ++k) {
          // The last move uses b itself, so rounding in Lerp cannot make the stroke miss its
          // point.
          Put(PointerType::Move, 0, k == n ? b : Vector2::Lerp(a, b, float(k) / float(n)));
          Frame();
        }
      }
      // Without a lift finger 0 stays down and tracked, so later touch steps can go on moving it
      // and a press will use finger 1.
      if (s.lift) {
        Put(PointerType::Up, 0, s.points.back());
        Frame();
      }
      return true;
    }
    case K::Multitouch:
      // Both fingers are taken away (cancelled, so nothing under them is clicked) with the last
      // frame; a one-frame step cannot put them down and take them away at once, so its next frame
      // sees them go.
      for (int i = 0; i < s.frames; ++i) {
        if (i == 0)
          for (int f = 0; f < 2; ++f) Put(PointerType::Down, f, s.points[size_t(f)]);
        // With 3 frames, the fingers go down before the first and are cancelled before the third.
        // The test for i > 0 leaves the one-frame step to the code after the loop.
        if (i + 1 == s.frames && i > 0)
          for (int f = 0; f < 2; ++f) Put(PointerType::Cancel, f, s.points[size_t(f)]);
        Frame();
      }
      if (s.frames == 1)
        for (int f = 0; f < 2; ++f) Put(PointerType::Cancel, f, s.points[size_t(f)]);
      return true;
    case K::Press:
      return PressAt(s.name, error);
    case K::Ad:
      return RunAd(s.name, error);
    case K::Prefs:
      for (auto& [k, v] : s.prefs) engine::Prefs::SetInt(k, v);
      return true;
    case K::Screenshot:
      if (!hooks_.screenshot) {
        error = "screenshots are not available in this build";
        return false;
      }
      return hooks_.screenshot(s.name, error);
    case K::Pause:
      // The event goes to the host at once and no frame runs for this step.
      host_.Event(s.paused ? engine::HostEvent::Pause : engine::HostEvent::Resume);
      return true;
    case K::Key:
      // As the window does: the key goes to the host between frames, then one frame runs.
      if (host_.Key(s.name == "Escape" ? engine::HostKey::Escape : engine::HostKey::F11) ==
          engine::PlatformAction::ToggleFullScreen) {
        if (hooks_.fullscreen)
          hooks_.fullscreen();
        else
          engine::Debug::Log("headless: F11 has no window to make full-screen");
      }
      Frame();
      return true;
    case K::AdvanceClock:
      // The local date and time move on; no frame runs, so game time stands still.
      app_.SetLocalClock(app_.localClock(), app_.localClockOffset() + s.seconds);
      engine::Debug::Log("local clock advanced by " + std::to_string(s.seconds) + " s");
      return true;
  }
  return true;
}

// Taps the centre of a named UI element in two frames, one with the finger down and one with it
// lifted, so the game gets a frame between the two. True means that the tap was sent, not that
// anything reacted to it. The second lookup, with true, only picks the message, telling an
// inactive object from one that does not exist.
bool ScriptRunner::PressAt(const std::string& name, std::string& error) {
  engine::GameObject* go = app_.Find(name);
  if (!go) {
    error = app_.Find(name, true) ? "\"" + name + "\" is not active, so it cannot be pressed"
                                  : "no object named \"" + name + "\"";
    return false;
  }
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) {
    error = "\"" + name + "\" is not a UI element";
    return false;
  }
  // Worked out once, before the first frame, so the release lands where the press did even if the
  // element moves in between.
  Vector2 c = rt->ScreenRect().center();
  // With a finger left down, the tap is a second finger.
  int id = host_.pointerDown(0) ? 1 : 0;
  PutOnScreen(PointerType::Down, id, c);
  Frame();
  PutOnScreen(PointerType::Up, id, c);
  Frame();
  return true;
}

// "watch" on a rewarded ad runs frames until the reward is earned. On other kinds it waits until
// closing is unlocked, as "close" does on every kind. Both then press the close control and
// confirm that the ad has gone.
bool ScriptRunner::RunAd(const std::string& action, std::string& error) {
  sdk::AdStage* stage = sdk::AdStage::Find();
  if (!stage || !stage->fullScreenUp()) {
    error = "no full-screen ad is showing, so there is none to " + action;
    return false;
  }
  // Frames of the ad's own clock, bounded by its length and a little more.
  const long long limit = (long long)std::ceil((sdk::AdStage::kRewardedLength + 1) / kFrame);
  // Ends when the condition holds, the ad goes away or the frame limit is reached. Which of these
  // it was is not reported, so the code after it checks the stage again.
  auto runUntil = [&](auto done) {
    for (long long n = 0; n < limit && stage->fullScreenUp() && !done(); ++n) Frame();
  };
  if (action == "watch") {
    if (stage->fullScreenKind() == sdk::AdKind::Rewarded)
      runUntil([&] { return stage->rewardEarned(); });
    else
      runUntil([&] { return stage->closeUnlocked(); });
  } else {
    runUntil([&] { return stage->closeUnlocked(); });
  }
  // The ad may have gone by itself during those frames. That counts as success, and its close
  // button must not be looked for any more.
  if (!stage->fullScreenUp()) return true;
  if (!PressAt("AdCloseButton", error)) return false;
  // PressAt says only that the tap was delivered, so the result is read from the stage.
  if (stage->fullScreenUp()) {
    error = "the ad's close control did not close it";
    return false;
  }
  return true;
}

}  // namespace oneline
