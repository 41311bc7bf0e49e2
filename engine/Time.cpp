/*
 * Forwards each static call to the app that App::Current() returns at that moment, keeping no
 * clock state here.
 */
#include "engine/Time.hpp"

#include "engine/App.hpp"

namespace engine {

float Time::deltaTime() { return App::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return App::Current().unscaledDeltaTime(); }
// Between 131072 and 262144 a float moves in steps of 1/64; timeAsDouble() reads the same clock
// without that rounding.
float Time::time() { return float(App::Current().time()); }
double Time::timeAsDouble() { return App::Current().time(); }
float Time::unscaledTime() { return float(App::Current().unscaledTime()); }
float Time::timeScale() { return App::Current().timeScale(); }
void Time::SetTimeScale(float scale) { App::Current().SetTimeScale(scale); }
long long Time::frameCount() { return App::Current().frameCount(); }
int Time::targetFrameRate() { return App::Current().targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { App::Current().SetTargetFrameRate(fps); }

}  // namespace engine
