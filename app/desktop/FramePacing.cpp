#include "app/desktop/FramePacing.hpp"

#include <algorithm>

namespace oneline {

static double RefreshInterval(int refreshHz) { return 1.0 / double(refreshHz > 0 ? refreshHz : kUnknownRefreshHz); }

double FrameInterval(const DisplayTiming& timing) {
  double display = RefreshInterval(timing.refreshHz);
  double target = timing.targetFrameRate > 0 ? 1.0 / double(timing.targetFrameRate) : 0.0;
  if (timing.vsync) return target > display ? target : 0.0;
  return std::max(display, target);
}

void PresentWatch::Add(double frameSeconds) {
  if (!decided()) samples_.push_back(frameSeconds);
}

bool PresentWatch::presentWaits() const {
  if (samples_.empty()) return false;
  std::vector<double> sorted = samples_;
  auto mid = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
  std::nth_element(sorted.begin(), mid, sorted.end());
  return *mid >= 0.5 * RefreshInterval(refreshHz_);
}

}  // namespace oneline
