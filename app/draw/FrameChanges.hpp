#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace oneline {

// Output rows [top, bottom).
struct RowSpan {
  int top = 0, bottom = 0;
  bool operator==(const RowSpan&) const = default;
};

// A 64-bit hash fed word by word (the drawing's signatures; not for anything secret).
class Hasher {
 public:
  explicit Hasher(uint64_t seed = 0) : h_(0xCBF29CE484222325ull ^ seed) {}
  Hasher& Add(uint64_t word) {
    h_ ^= word;
    h_ *= 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 31;
    return *this;
  }
  Hasher& Add(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return Add(uint64_t(x) | uint64_t(y) << 32);
  }
  uint64_t Done() const { return Hasher(h_).Add(h_ >> 17).h_; }

 private:
  uint64_t h_;
};

uint64_t HashBytes(const void* data, size_t bytes, uint64_t seed = 0);

// Finds the rows of a kept picture that the next frame can draw differently. Each frame lists what
// it draws, primitive by primitive in drawing order, as marks: a signature of everything that
// decides the primitive's pixels and the rows it can touch. Primitives of the two frames with equal
// signatures, matched in drawing order, paint the same pixels on the same pixels below them; only
// the rows of the unmatched ones (gone, new, changed or moved past others) can change, so the rest
// of the picture is kept. A frame is drawn whole when there is no kept picture (the first frame,
// a new output size, after Invalidate) or when it does not start by covering the whole output
// opaquely, since it would then blend over whatever the rows held.
class FrameChanges {
 public:
  struct Mark {
    uint64_t signature = 0;
    int top = 0, bottom = 0;  // rows it can touch, [top, bottom)
    // Its pixels in a row do not depend on which other rows are drawn (the span fills and text
    // masks); a picture drawn in one piece by something else is drawn whole or not at all.
    bool rowExact = true;
  };

  // Starts listing a frame for an output of width x height.
  void Begin(int width, int height);
  void Add(const Mark& mark) { current_.push_back(mark); }
  // A mark that always counts as changed (a picture whose content cannot be named).
  uint64_t UniqueSignature() { return Hasher(0x5EED).Add(++unique_).Done(); }
  // The kept picture is gone or was drawn over by someone else: the next frame is drawn whole.
  void Invalidate() { kept_ = false; }
  // The rows to draw for the frame listed since Begin, sorted and apart (empty: nothing changed);
  // the frame's marks are kept for the next one. Rows closer than `kMergeGap` are drawn as one.
  std::vector<RowSpan> End(bool opaqueBase);

  static constexpr int kMergeGap = 8;
  size_t marks() const { return current_.size(); }

 private:
  std::vector<RowSpan> Changed();
  struct Slot {
    uint64_t signature = 0;
    int first = -1;  // the lowest index not yet passed; -1 when none is left
    bool used = false;
  };
  std::vector<Slot> slots_;
  std::vector<int> chain_;
  std::vector<Mark> previous_, current_;
  int width_ = 0, height_ = 0, keptWidth_ = -1, keptHeight_ = -1;
  bool kept_ = false;
  uint64_t unique_ = 0;
};

}  // namespace oneline
