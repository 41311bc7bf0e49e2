#pragma once
#include <vector>

#include "app/draw/DrawTypes.hpp"
#include "app/draw/FrameChanges.hpp"

namespace oneline {

// Where the drawn frames go: a window, a canvas, a picture in memory. The drawing asks for the
// frame to draw into before each frame (it may move or change size in between, as a window's does
// when resized) and, once a frame is drawn, hands over the rows that changed.
class PixelsOut {
 public:
  virtual ~PixelsOut() = default;
  // The frame the next picture is drawn into, as large as the output; empty: nothing is drawn.
  virtual PixelTarget Frame() = 0;
  // The rows of the frame the last picture drew; the others hold what they held.
  virtual void Drawn(const std::vector<RowSpan>& rows) = 0;
};

// A frame in memory, for pictures no screen shows (and the front ends that show it themselves).
class MemoryPixels final : public PixelsOut {
 public:
  explicit MemoryPixels(ChannelShifts shifts = {}) : frame_(shifts) {}
  PixelTarget Frame() override { return frame_.target(); }
  void Drawn(const std::vector<RowSpan>&) override {}
  RgbaFrame& frame() { return frame_; }
  const RgbaFrame& frame() const { return frame_; }

 private:
  RgbaFrame frame_;
};

}  // namespace oneline
