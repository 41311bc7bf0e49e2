#include "engine/DebugLines.hpp"

#include <algorithm>

#include "engine/App.hpp"

namespace engine {
namespace {
// Stepped frame times are sums of 1/60; a duration of 0.5 s must end on frame 30, not 31.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void DebugLines::Add(Vector3 from, Vector3 to, Color color, float seconds, double now, long long frame) {
  lines_.push_back({from, to, color, now + double(seconds > 0 ? seconds : 0), frame});
}

void DebugLines::Expire(double now, long long frame) {
  std::erase_if(lines_, [&](const Line& l) { return l.frame < frame && l.until <= now + kTimeEpsilon; });
}

void DebugLines::Show(Vector3 from, Vector3 to, Color color, float seconds) {
  if (!App::HasCurrent()) return;
  App& app = App::Current();
  app.debugLines().Add(from, to, color, seconds, app.time(), app.frameCount());
}

}  // namespace engine
