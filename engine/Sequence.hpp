#pragma once
#include <functional>
#include <memory>

#include "engine/Tween.hpp"

namespace engine {

class SequenceCore;

// A handle on a sequence (made by `Tweens::Sequence()`). Tweens are placed before the sequence
// starts: a tween placed in a sequence is played by it, not on its own. A refused placement (a
// started or endless tween, a started sequence) is logged and leaves the sequence as it was.
// Sequences run linearly unless eased.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core);

  Sequence Append(const Tween& tween);  // after everything placed so far
  Sequence Join(const Tween& tween);    // with the last placed tween
  Sequence Insert(float atSeconds, const Tween& tween);
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(std::function<void()> callback);
  Sequence InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  SequenceCore* sequence() const;
};

}  // namespace engine
