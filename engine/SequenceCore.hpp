#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/TweenCore.hpp"

namespace engine {

// A timeline of tweens, intervals and callbacks, played as one tween. Nested tweens keep their own
// delay, ease and loops; the sequence moves their clocks. A nested tween captures its start value
// when the timeline first reaches it. Callbacks fire when the timeline passes them going forward.
class SequenceCore : public TweenCore {
 public:
  SequenceCore();

  // Each returns an empty string, or why the request was refused.
  std::string Append(const std::shared_ptr<TweenCore>& tween);
  std::string Join(const std::shared_ptr<TweenCore>& tween);
  std::string Insert(double at, const std::shared_ptr<TweenCore>& tween);
  std::string AppendInterval(double seconds);
  std::string AppendCallback(std::function<void()> callback);
  std::string InsertCallback(double at, std::function<void()> callback);
  size_t childCount() const { return children_.size(); }

  void Rewind() override;

 protected:
  void Initialize() override {}
  void Render(int loop, float eased) override;

 private:
  struct Child {
    std::shared_ptr<TweenCore> tween;
    double at;
    double length;
  };
  std::string Place(double at, const std::shared_ptr<TweenCore>& tween);
  std::string Refusal() const;
  void Play(double from, double to);
  void RewindChildren();

  std::vector<Child> children_;
  double lastPlacedAt_ = 0;
  int shownLoop_ = 0;
  double shownTime_ = 0;
};

}  // namespace engine
