#include "app/desktop/FramePacing.hpp"

#include <algorithm>

namespace oneline {

namespace {

double RefreshInterval(int refreshHz) { return 1.0 / double(refreshHz > 0 ? refreshHz : kUnknownRefreshHz); }

double Median(std::vector<double> values) {
  auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

}  // namespace

double FrameInterval(const DisplayTiming& timing) {
  double display = RefreshInterval(timing.refreshHz);
  double target = timing.targetFrameRate > 0 ? 1.0 / double(timing.targetFrameRate) : 0.0;
  if (timing.vsync) return target > display ? target : 0.0;
  return std::max(display, target);
}

void PresentWatch::Add(double frameSeconds, double presentSeconds, double presentCpuSeconds) {
  if (verdict_ != Verdict::Undecided) return;
  samples_.push_back({frameSeconds, presentSeconds, presentCpuSeconds});
  if (int(samples_.size()) == kFrames) verdict_ = Decide();
}

PresentWatch::Verdict PresentWatch::Decide() const {
  std::vector<double> frames, presents, busy;
  for (const Sample& s : samples_) {
    frames.push_back(s.frame);
    presents.push_back(s.present);
    busy.push_back(s.present > 0 ? s.presentCpu / s.present : 0.0);
  }
  double refresh = RefreshInterval(refreshHz_);
  if (Median(frames) < 0.5 * refresh) return Verdict::DoesNotWait;
  // A present that waits for the display sleeps through most of its time; one that takes a good
  // part of the frame with the processor busy throughout is spinning.
  if (Median(presents) >= 0.25 * refresh && Median(busy) >= 0.5) return Verdict::Spins;
  return Verdict::Waits;
}

}  // namespace oneline
