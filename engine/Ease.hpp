#pragma once

namespace engine {

// Easing curves: the Penner family. Each maps 0 to 0 and 1 to 1; elastic and back curves leave
// [0, 1] on the way. Unset stands for the library's default curve (OutQuad), so a fresh
// editor field of ease kind picks the default.
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves swing past their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased value at t (clamped to [0, 1]). `overshoot` shapes the back curves only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

// The name of an ease kind ("OutBack"), and the kind of a name; Unset for an unknown name.
const char* EaseName(Ease ease);
Ease EaseFromName(const char* name);

}  // namespace engine
