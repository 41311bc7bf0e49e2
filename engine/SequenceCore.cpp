/*
 * Builds a timeline of child tweens and plays it as one tween. Placing a child stores its start
 * and length and stretches the duration; once the sequence has started, further placements are
 * refused. Render turns eased progress into a timeline time and has Play move the children from
 * the time last shown to the new one, so shownLoop_ and shownTime_ must match what the children
 * show.
 */
#include "engine/SequenceCore.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A tween that draws nothing and carries the callback as its onComplete, so callbacks share the
// placing and playing of tweens. IsCallback lets Play pass over them when going backwards.
class CallbackCore : public TweenCore {
 public:
  explicit CallbackCore(std::function<void()> callback) { onComplete = std::move(callback); }
  bool IsCallback() const override { return true; }

 protected:
  void Initialize() override {}
  void Render(int, float) override {}
};

}  // namespace

SequenceCore::SequenceCore() { ease = Ease::Linear; }

std::string SequenceCore::Refusal() const {
  if (killed) return "the sequence has been killed";
  if (initialized() || elapsed() > 0) return "the sequence has already started";
  return {};
}

// All checks come before the first change, so a refusal leaves both the tween and the sequence
// untouched. Appending a 0.5 s tween to a 1 s sequence places it at 1 and makes the duration 1.5;
// a Join after it also starts at 1.
std::string SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
  if (auto why = Refusal(); !why.empty()) return why;
  if (!tween) return "the tween is empty";
  if (tween.get() == this) return "a sequence cannot hold itself";
  if (tween->killed) return "the tween has been killed";
  if (tween->nested) return "the tween is already in a sequence";
  if (tween->initialized() || tween->elapsed() > 0) return "the tween has already started";
  if (tween->infinite()) return "a tween with endless loops (-1) has no end to place in a sequence";
  // Written as !(at >= 0) so that NaN is refused too.
  if (!(at >= 0) || !std::isfinite(at)) return "the time " + std::to_string(at) + " is not a time in the sequence";
  tween->nested = true;
  double length = tween->FullDuration();
  children_.push_back({tween, at, length});
  lastPlacedAt_ = at;
  duration = float(std::max(double(duration), at + length));
  return {};
}

std::string SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) { return Place(duration, tween); }
std::string SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) { return Place(lastPlacedAt_, tween); }
std::string SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) { return Place(at, tween); }

std::string SequenceCore::AppendInterval(double seconds) {
  if (auto why = Refusal(); !why.empty()) return why;
  if (!(seconds >= 0) || !std::isfinite(seconds))
    return "the interval " + std::to_string(seconds) + " is not a duration";
  // lastPlacedAt_ stays as it is, so a Join after an interval still starts with the last tween.
  duration = float(double(duration) + seconds);
  return {};
}

std::string SequenceCore::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration, std::move(callback));
}

std::string SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  double placed = lastPlacedAt_;
  auto why = Place(at, std::make_shared<CallbackCore>(std::move(callback)));
  lastPlacedAt_ = placed;  // Join keeps joining the last tween
  return why;
}

void SequenceCore::Play(double from, double to) {
  if (to >= from) {
    for (size_t i = 0; i < children_.size(); ++i) {
      Child c = children_[i];  // a callback may append elsewhere; keep this child alive
      TweenCore& t = *c.tween;
      double local = to - c.at;
      if (t.killed || local < 0) continue;
      // A child at 1 with length 0.5 gets 0.2 when time moves from 0.9 to 1.2, and its full 0.5
      // when it moves on to 2. After that it is complete and is skipped.
      if (t.complete() && from - c.at >= c.length) continue;
      t.Goto(std::min(local, c.length));
      // Goto can run a callback that kills this sequence; the remaining children must then stay as
      // they are.
      if (killed) return;
    }
    return;
  }
  // Backwards the children go last to first, so where two drive the same value the one placed
  // earlier writes last. Those never initialized have nothing to undo.
  for (size_t i = children_.size(); i-- > 0;) {
    Child c = children_[i];
    TweenCore& t = *c.tween;
    if (t.killed || t.IsCallback() || !t.initialized()) continue;
    if (from - c.at <= 0) continue;  // already at its start
    t.Goto(std::clamp(to - c.at, 0.0, c.length), false);
  }
}

void SequenceCore::RewindChildren() {
  for (size_t i = children_.size(); i-- > 0;) children_[i].tween->Rewind();
}

void SequenceCore::Rewind() {
  TweenCore::Rewind();
  RewindChildren();
  shownLoop_ = 0;
  shownTime_ = 0;
}

void SequenceCore::Render(int loop, float eased) {
  double time = std::clamp(double(eased), 0.0, 1.0) * double(duration);
  // On a loop change the shown loop is first played to its end, or children and callbacks there
  // would be missed. With duration 2, going from 1.9 to 0.1 of the next restarted loop plays 1.9
  // to 2, rewinds the children, then plays 0 to 0.1.
  if (loop != shownLoop_) {
    // Odd Yoyo loops run backwards and so end at 0. The next loop carries on from that end without
    // a rewind.
    bool wasBackwards = loopType == LoopType::Yoyo && shownLoop_ % 2 == 1;
    double loopEnd = wasBackwards ? 0.0 : double(duration);
    Play(shownTime_, loopEnd);
    if (killed) return;
    shownLoop_ = loop;
    shownTime_ = loopEnd;
    if (loopType != LoopType::Yoyo) {
      RewindChildren();
      shownTime_ = 0;
    }
  }
  Play(shownTime_, time);
  shownTime_ = time;
}

}  // namespace engine
