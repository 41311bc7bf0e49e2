/*
 * Interpolates a value between a start read through the getter and a given end. Initialize fixes
 * the start and the change, and Render relies on both, so it has to run first.
 */
#include "engine/ValueTween.hpp"

namespace engine {

template <class T>
ValueTween<T>::ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
  duration = seconds;
}

template <class T>
T ValueTween<T>::Change(const T& start, const T& end) const {
  return end - start;
}

template <class T>
void ValueTween<T>::Initialize() {
  start_ = getter_ ? getter_() : T{};
  change_ = Change(start_, end_);
}

template <class T>
void ValueTween<T>::Write(T value) const {
  if (setter_) setter_(value);
}

template <class T>
void ValueTween<T>::Render(int loop, float eased) {
  // Incremental loops carry on from where the last one ended: start 0, change 10, loop 2 and eased
  // 0.5 write 25.
  int base = loopType == LoopType::Incremental ? loop : 0;
  // The ends of the first loop are written as given, so nothing drifts by rounding.
  if (base == 0 && eased == 1) return Write(end_);
  if (base == 0 && eased == 0) return Write(start_);
  Write(start_ + change_ * (float(base) + eased));
}

// The template bodies are visible only here, so another T needs its own line.
template class ValueTween<float>;
template class ValueTween<Vector3>;

}  // namespace engine
