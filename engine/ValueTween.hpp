#pragma once
#include <functional>

#include "engine/Color.hpp"
#include "engine/Math.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// Tweens a value read and written through a getter and a setter, from the value the getter gives
// at the start to `endValue` (or by `endValue`, when relative). Instantiated for float, Vector3
// and Color.
template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds);

  bool snapping = false;  // write whole numbers
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Initialize() override;
  void Render(int loop, float eased) override;
  // The change from start to end; rotations override it to pick the way round.
  virtual T Change(const T& start, const T& end) const;
  void Write(T value) const;

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T given_;
  T start_{}, end_{}, change_{};
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Color>;

}  // namespace engine
