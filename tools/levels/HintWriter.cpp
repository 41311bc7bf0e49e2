#include "HintWriter.hpp"

using namespace game;

namespace {
constexpr float kHintSpeed = 3;
constexpr float kHintWaitTime = 1;
}  // namespace

void WriteHintRoute(LevelFile& level, const EulerRoute& route) {
  LevelHint hint = level.hint.value_or(LevelHint{});
  // Zero is a fresh hint's value and would leave the hint standing still.
  if (!level.hint || hint.speed <= 0) hint.speed = kHintSpeed;
  if (!level.hint || hint.waitTime <= 0) hint.waitTime = kHintWaitTime;
  if (hint.PlaysSpline(level.useSpline)) {
    hint.spline = route.points;
    hint.points.clear();
  } else {
    hint.points = route.points;
    hint.spline.clear();
  }
  level.hint = hint;
}
