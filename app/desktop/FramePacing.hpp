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

// Vsync is not always what it claims. Some drivers accept it and present at once (a virtual display
// has no refresh to wait for); software drivers may wait by spinning, a whole core busy for nothing.
// Watches the first frames with vsync on and tells which it is.
class PresentWatch {
 public:
  static constexpr int kFrames = 30;
  enum class Verdict { Undecided, Waits, DoesNotWait, Spins };

  explicit PresentWatch(int refreshHz) : refreshHz_(refreshHz) {}
  // One frame: its whole duration (present included, the loop's own waits not), and the wall and
  // process CPU time of the present alone, in seconds.
  void Add(double frameSeconds, double presentSeconds, double presentCpuSeconds);
  Verdict verdict() const { return verdict_; }

 private:
  struct Sample {
    double frame, present, presentCpu;
  };
  Verdict Decide() const;
  int refreshHz_;
  std::vector<Sample> samples_;
  Verdict verdict_ = Verdict::Undecided;
};

}  // namespace oneline
