#include "app/draw/FrameChanges.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace oneline {

uint64_t HashBytes(const void* data, size_t bytes, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  Hasher h(seed);
  h.Add(bytes);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h.Add(w);
  }
  if (bytes) {
    uint64_t w = 0;
    std::memcpy(&w, p, bytes);
    h.Add(w);
  }
  return h.Done();
}

void FrameChanges::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  current_.clear();
}

std::vector<RowSpan> FrameChanges::End(bool opaqueBase) {
  const bool whole = !kept_ || !opaqueBase || width_ != keptWidth_ || height_ != keptHeight_;
  std::vector<RowSpan> rows;
  if (whole)
    rows.push_back({0, std::max(0, height_)});
  else
    rows = Changed();
  previous_.swap(current_);
  current_.clear();
  kept_ = true;
  keptWidth_ = width_;
  keptHeight_ = height_;
  return rows;
}

std::vector<RowSpan> FrameChanges::Changed() {
  const std::vector<Mark>& before = previous_;  // (chains and slots are scratch kept for their room)
  const std::vector<Mark>& now = current_;
  if (before.size() == now.size() &&
      std::equal(before.begin(), before.end(), now.begin(),
                 [](const Mark& a, const Mark& b) { return a.signature == b.signature; }))
    return {};

  // What the two lists start and end with alike is matched as it stands; in between, each
  // primitive of this frame takes the first unused one of the last frame with its signature that
  // comes after the last one taken, so the matched pairs keep their drawing order.
  size_t head = 0, tail = 0;
  while (head < before.size() && head < now.size() && before[head].signature == now[head].signature) ++head;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail].signature == now[now.size() - 1 - tail].signature)
    ++tail;
  const size_t beforeEnd = before.size() - tail, nowEnd = now.size() - tail;
  std::vector<char> matchedBefore(before.size(), 1), matchedNow(now.size(), 1);
  std::fill(matchedBefore.begin() + ptrdiff_t(head), matchedBefore.begin() + ptrdiff_t(beforeEnd), 0);
  std::fill(matchedNow.begin() + ptrdiff_t(head), matchedNow.begin() + ptrdiff_t(nowEnd), 0);
  // The last frame's primitives by signature: an open table of chains of indices, lowest first.
  size_t capacity = 16;
  while (capacity < 2 * (beforeEnd - head)) capacity *= 2;
  slots_.assign(capacity, Slot{});
  chain_.resize(before.size());
  auto find = [&](uint64_t sig) -> Slot& {
    size_t at = size_t(sig) & (capacity - 1);
    while (slots_[at].used && slots_[at].signature != sig) at = (at + 1) & (capacity - 1);
    return slots_[at];
  };
  for (size_t i = beforeEnd; i-- > head;) {
    Slot& slot = find(before[i].signature);
    slot.signature = before[i].signature;
    slot.used = true;
    chain_[i] = slot.first;
    slot.first = int(i);
  }
  int last = int(head) - 1;
  for (size_t i = head; i < nowEnd; ++i) {
    Slot& slot = find(now[i].signature);
    // Those at or before the last one taken can never be taken again.
    while (slot.first >= 0 && slot.first <= last) slot.first = chain_[size_t(slot.first)];
    if (slot.first < 0) continue;
    last = slot.first;
    slot.first = chain_[size_t(last)];
    matchedBefore[size_t(last)] = 1;
    matchedNow[i] = 1;
  }

  std::vector<RowSpan> spans;
  auto add = [&](const Mark& m) {
    int top = std::max(0, m.top), bottom = std::min(height_, m.bottom);
    if (top < bottom) spans.push_back({top, bottom});
  };
  for (size_t i = 0; i < before.size(); ++i)
    if (!matchedBefore[i]) add(before[i]);
  for (size_t i = 0; i < now.size(); ++i)
    if (!matchedNow[i]) add(now[i]);

  auto merge = [&] {
    std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) { return a.top < b.top; });
    std::vector<RowSpan> merged;
    for (const RowSpan& s : spans) {
      if (!merged.empty() && s.top <= merged.back().bottom + kMergeGap)
        merged.back().bottom = std::max(merged.back().bottom, s.bottom);
      else
        merged.push_back(s);
    }
    spans.swap(merged);
  };
  merge();
  // A primitive that is drawn whole or not at all takes all its rows once any of them is drawn;
  // that can reach others of its kind, so until nothing grows.
  for (bool grew = true; grew && !spans.empty();) {
    grew = false;
    for (const Mark& m : now) {
      if (m.rowExact) continue;
      int top = std::max(0, m.top), bottom = std::min(height_, m.bottom);
      if (top >= bottom) continue;
      bool touches = false, inside = false;
      for (const RowSpan& s : spans) {
        if (s.top < bottom && top < s.bottom) touches = true;
        if (s.top <= top && bottom <= s.bottom) inside = true;
      }
      if (touches && !inside) {
        spans.push_back({top, bottom});
        grew = true;
      }
    }
    if (grew) merge();
  }
  return spans;
}

}  // namespace oneline
