#include "engine/TweenManager.hpp"

#include <algorithm>

#include "engine/Tween.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// While the list is being walked, nothing is erased from it: callbacks may kill or add tweens.
class TweenManager::Walk {
 public:
  explicit Walk(TweenManager& m) : m_(m) { ++m_.walking_; }
  ~Walk() {
    if (--m_.walking_ == 0) m_.DropFinished();
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  TweenManager& m_;
};

TweenManager::TweenManager() { tweens_.reserve(256); }

TweenManager::~TweenManager() {
  // Handles may outlive the app: they then read as inactive and do nothing.
  for (auto& t : tweens_) t->killed = true;
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  if (tween) tweens_.push_back(tween);
  return Tween(std::move(tween));
}

void TweenManager::Update(float scaledDeltaTime) {
  Walk walk(*this);
  // Tweens added by callbacks during this loop wait for the next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens_[i].get();  // the vector may grow; the tween itself does not move
    if (t->killed || !t->playing) continue;
    t->Advance(scaledDeltaTime);
  }
}

void TweenManager::DropFinished() {
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) {
    if (t->complete()) t->killed = true;
    return t->killed;
  });
}

template <class F>
int TweenManager::ForTarget(ObjectId target, F&& action) {
  Walk walk(*this);
  int affected = 0;
  // Tweens added meanwhile are not visited.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens_[i].get();
    if (!t->isActive() || !t->HasTarget(target) || !t->TargetAlive()) continue;
    action(*t);
    ++affected;
  }
  return affected;
}

int TweenManager::Kill(ObjectId target) {
  return ForTarget(target, [](TweenCore& t) { t.killed = true; });
}

int TweenManager::Pause(ObjectId target) {
  return ForTarget(target, [](TweenCore& t) { t.playing = false; });
}

int TweenManager::Play(ObjectId target) {
  return ForTarget(target, [](TweenCore& t) { t.playing = true; });
}

int TweenManager::TotalPlayingTweens() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
    return t->isActive() && t->playing && t->TargetAlive();
  }));
}

int TweenManager::TotalActiveTweens() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(),
                           [](const std::shared_ptr<TweenCore>& t) { return t->isActive() && t->TargetAlive(); }));
}

}  // namespace engine
