/*
 * Maps a tween's progress to eased progress and converts ease kinds to and from their names.
 * Evaluate settles both ends itself and hands what lies strictly between them to Curve, which
 * picks a formula. Most kinds have only an ease-in formula, from which Out and InOut derive the
 * other two forms by mirroring. Back and elastic curves leave the range 0 to 1 on the way, so
 * callers must accept such values.
 */
#include "engine/Ease.hpp"

#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas, each shifted to its own low point. As n1 equals d1 squared, they all meet at
// height 1: at t = 1 / d1 the first gives 1, and the second gives 0.25 + 0.75.
double OutBounce(double t) {
  constexpr double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// Mirrors an ease-in curve into its ease-out and ease-in-out forms.
template <class In>
double Out(In in, double t) {
  // For the square at t = 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
  return 1 - in(1 - t);
}
template <class In>
double InOut(In in, double t) {
  // Each half runs the curve at double speed and half height: the square gives 0.125 at 0.25 and
  // 0.875 at 0.75.
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Curve(Ease ease, double t, double s) {
  auto power = [](int n) {
    return [n](double x) {
      double r = 1;
      for (int i = 0; i < n; ++i) r *= x;
      return r;
    };
  };
  auto sine = [](double x) { return 1 - std::cos(x * kPi / 2); };
  // The power alone would give 2^-10, about 0.001, at 0.
  auto expo = [](double x) { return x == 0 ? 0.0 : std::pow(2.0, 10 * x - 10); };
  auto circ = [](double x) { return 1 - std::sqrt(1 - x * x); };
  // A larger s dips further below zero: with s = 2, x = 0.5 gives 0.375 - 0.5 = -0.125.
  auto back = [s](double x) { return (s + 1) * x * x * x - s * x * x; };
  auto elastic = [](double x) {
    if (x == 0 || x == 1) return x;
    return -std::pow(2.0, 10 * x - 10) * std::sin((10 * x - 10.75) * (2 * kPi / 3));
  };
  auto bounce = [](double x) { return 1 - OutBounce(1 - x); };
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return sine(t);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return power(2)(t);
    // An ease nobody chose behaves as OutQuad.
    case Ease::Unset:
    case Ease::OutQuad:
      return Out(power(2), t);
    case Ease::InOutQuad:
      return InOut(power(2), t);
    case Ease::InCubic:
      return power(3)(t);
    case Ease::OutCubic:
      return Out(power(3), t);
    case Ease::InOutCubic:
      return InOut(power(3), t);
    case Ease::InQuart:
      return power(4)(t);
    case Ease::OutQuart:
      return Out(power(4), t);
    case Ease::InOutQuart:
      return InOut(power(4), t);
    case Ease::InQuint:
      return power(5)(t);
    case Ease::OutQuint:
      return Out(power(5), t);
    case Ease::InOutQuint:
      return InOut(power(5), t);
    case Ease::InExpo:
      return expo(t);
    case Ease::OutExpo:
      return t == 1 ? 1.0 : 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      return InOut(expo, t);
    case Ease::InCirc:
      return circ(t);
    case Ease::OutCirc:
      return Out(circ, t);
    case Ease::InOutCirc:
      return InOut(circ, t);
    case Ease::InElastic:
      return elastic(t);
    case Ease::OutElastic:
      return Out(elastic, t);
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      double c5 = 2 * kPi / 4.5;
      // Both halves share this wave. At t = 0.5 it is -1, and both expressions then give 0.5, so
      // they join without a jump.
      double w = std::sin((20 * t - 11.125) * c5);
      return t < 0.5 ? -std::pow(2.0, 20 * t - 10) * w / 2 : std::pow(2.0, -20 * t + 10) * w / 2 + 1;
    }
    case Ease::InBack:
      return back(t);
    case Ease::OutBack:
      return Out(back, t);
    case Ease::InOutBack: {
      double c2 = s * 1.525;
      auto in = [c2](double x) { return x * x * ((c2 + 1) * x - c2); };
      return InOut(in, t);
    }
    case Ease::InBounce:
      return bounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(bounce, t);
  }
  // Reached for a value outside the listed kinds, which then runs linearly.
  return t;
}

// The order must match the numbering of Ease, because the lookups below turn an index into a kind
// and back.
constexpr std::array<const char*, 32> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

// A NaN t fails the comparison with 0 and so returns 0.
float Evaluate(Ease ease, float t, float overshoot) {
  // The ends are exact for every curve, so a finished tween lands on its target.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return float(Curve(ease, double(t), double(overshoot)));
}

const char* EaseName(Ease ease) {
  // A negative value wraps to a huge index, so the one bound below covers both sides.
  auto i = size_t(ease);
  return i < kNames.size() ? kNames[i] : "Unset";
}

// The match is exact, including case. A null or unknown name gives Unset.
Ease EaseFromName(const char* name) {
  for (size_t i = 0; name && i < kNames.size(); ++i)
    if (std::strcmp(kNames[i], name) == 0) return Ease(i);
  return Ease::Unset;
}

}  // namespace engine
