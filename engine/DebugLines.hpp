#pragma once
#include <vector>

#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace engine {

// Lines for looking at what code computes: world-space segments a front end draws over the
// world. A line added with no duration shows in the frame it was added in; one with a duration
// shows until that much scaled time has passed.
class DebugLines {
 public:
  struct Line {
    Vector3 from, to;
    Color color = Color::white();
    double until = 0;     // scaled time after which it goes
    long long frame = 0;  // frame it was added in
  };

  void Add(Vector3 from, Vector3 to, Color color, float seconds, double now, long long frame);
  // At the start of a frame: drops the lines whose time is over.
  void Expire(double now, long long frame);
  void Clear() { lines_.clear(); }
  const std::vector<Line>& lines() const { return lines_; }

  // Adds to the running app's lines.
  static void Show(Vector3 from, Vector3 to, Color color = Color::white(), float seconds = 0);

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
