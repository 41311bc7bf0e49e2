#pragma once
#include <vector>

namespace oneline {

// The display refresh assumed when the display mode does not tell.
constexpr int kUnknownRefreshHz = 60;

struct DisplayTiming {
  bool vsync = false;       // presenting waits for the display's refresh
  int refreshHz = 0;        // of the display mode; 0 when unknown
  int targetFrameRate = 0;  // the game's wish; 0 or less for none
};

// How long a frame must last at least, in seconds, that the loop has to wait out itself. With vsync
// the present already waits for the display, so only a target slower than the display adds a wait;
// without it the loop keeps to the display's refresh. Never faster than the target frame rate.
double FrameInterval(const DisplayTiming& timing);

// Some drivers accept vsync and present at once anyway (a virtual display has no refresh to wait
// for). Watches the first frames' durations, present included and the loop's own waits excluded, and
// tells whether presenting waited.
class PresentWatch {
 public:
  static constexpr int kFrames = 30;
  explicit PresentWatch(int refreshHz) : refreshHz_(refreshHz) {}
  void Add(double frameSeconds);
  bool decided() const { return int(samples_.size()) >= kFrames; }
  // Meaningful once decided: the median frame lasted at least half a refresh.
  bool presentWaits() const;

 private:
  int refreshHz_;
  std::vector<double> samples_;
};

}  // namespace oneline
