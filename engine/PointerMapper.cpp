/*
 * Collects pointer events between frames and turns them into one touch per pointer for each frame.
 * Feed only updates the entry of its id in pointers_; NextFrame picks a phase from the flags,
 * keeps the reported position for the next delta, and drops an entry once its end is reported.
 */
#include "engine/PointerMapper.hpp"

namespace engine {

void PointerMapper::Feed(const Event& e) {
  switch (e.type) {
    case Event::Type::Down: {
      Pointer p;
      p.position = p.reported = e.position;
      p.began = true;
      pointers_[e.id] = p;
      break;
    }
    case Event::Type::Move: {
      auto it = pointers_.find(e.id);
      // Moves without a press, such as a hovering mouse, or after the release are ignored.
      if (it == pointers_.end() || it->second.ended) return;
      it->second.position = e.position;
      it->second.moved = true;
      break;
    }
    case Event::Type::Up:
    case Event::Type::Cancel: {
      auto it = pointers_.find(e.id);
      if (it == pointers_.end()) return;
      it->second.position = e.position;
      it->second.ended = true;
      it->second.cancelled = e.type == Event::Type::Cancel;
      break;
    }
  }
}

std::vector<Touch> PointerMapper::NextFrame() {
  std::vector<Touch> out;
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    Pointer& p = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = p.position;
    t.deltaPosition = p.position - p.reported;
    bool remove = false;
    // Tested before the end: after Down and Up within one frame, this call reports Began and
    // leaves ended set, so the next reports Ended.
    if (p.began && !p.reportedBegan) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      p.reportedBegan = true;
      p.began = false;
      p.moved = false;
    } else if (p.ended) {
      t.phase = p.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
      remove = true;
    } else if (p.moved && !(p.position == p.reported)) {
      // A pointer that moved and came back to the reported place counts as stationary.
      t.phase = TouchPhase::Moved;
      p.moved = false;
    } else {
      t.phase = TouchPhase::Stationary;
      p.moved = false;
    }
    p.reported = p.position;
    out.push_back(t);
    it = remove ? pointers_.erase(it) : std::next(it);
  }
  return out;
}

}  // namespace engine
