#pragma once
#include <functional>

#include "engine/Math.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// Tweens a value read and written through a getter and a setter, from the value the getter gives
// at the start to `endValue`. Instantiated for float and Vector3.
template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds);

 protected:
  void Initialize() override;
  void Render(int loop, float eased) override;
  // The change from start to end; rotations override it to pick the way round.
  virtual T Change(const T& start, const T& end) const;
  void Write(T value) const;

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{}, end_{}, change_{};
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector3>;

}  // namespace engine
