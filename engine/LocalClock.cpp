/*
 * Gives the local time as a clock reading plus an offset in seconds, both held by the running app.
 * Without an app, Now reads the system clock unshifted and the setters do nothing.
 */
#include "engine/LocalClock.hpp"

#include "engine/App.hpp"

namespace engine {

namespace {
const SystemLocalClock kSystemClock;
}

LocalClock::TimePoint LocalTime::Now() {
  const LocalClock* clock = &kSystemClock;
  double offset = 0;
  if (App::HasCurrent()) {
    App& app = App::Current();
    if (app.localClock()) clock = app.localClock();
    offset = app.localClockOffset();
  }
  auto shift = std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(offset));
  return clock->Now() + shift;
}

void LocalTime::Advance(double seconds) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!App::HasCurrent() || !(seconds > 0)) return;
  App& app = App::Current();
  app.SetLocalClock(app.localClock(), app.localClockOffset() + seconds);
}

double LocalTime::advancedSeconds() { return App::HasCurrent() ? App::Current().localClockOffset() : 0; }

void LocalTime::SetClock(const LocalClock* clock) {
  if (App::HasCurrent()) App::Current().SetLocalClock(clock, App::Current().localClockOffset());
}

}  // namespace engine
