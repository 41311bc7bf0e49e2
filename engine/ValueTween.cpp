#include "engine/ValueTween.hpp"

#include <cmath>

namespace engine {
namespace {

float Add(float a, float b) { return a + b; }
float Sub(float a, float b) { return a - b; }
float Scale(float a, float s) { return a * s; }
float Snap(float a) { return std::round(a); }

Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
Vector3 Scale(Vector3 a, float s) { return a * s; }
Vector3 Snap(Vector3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }

Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
Color Snap(Color a) { return a; }

}  // namespace

template <class T>
ValueTween<T>::ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), given_(endValue) {
  duration = seconds;
}

template <class T>
T ValueTween<T>::Change(const T& start, const T& end) const {
  return Sub(end, start);
}

template <class T>
void ValueTween<T>::Initialize() {
  T current = getter_ ? getter_() : T{};
  T target = relative ? Add(current, given_) : given_;
  if (fromMode) {
    start_ = target;
    end_ = current;
  } else {
    start_ = current;
    end_ = target;
  }
  change_ = Change(start_, end_);
  if (fromMode) Write(start_);
}

template <class T>
void ValueTween<T>::Write(T value) const {
  if (snapping) value = Snap(value);
  if (setter_) setter_(value);
}

template <class T>
void ValueTween<T>::Render(int loop, float eased) {
  int base = loopType == LoopType::Incremental ? loop : 0;
  // The ends of the first loop are written as given, so nothing drifts by rounding.
  if (base == 0 && eased == 1) return Write(end_);
  if (base == 0 && eased == 0) return Write(start_);
  Write(Add(start_, Scale(change_, float(base) + eased)));
}

template class ValueTween<float>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;

}  // namespace engine
