#pragma once
#include <chrono>

namespace engine {

// The device's local date and time as the game sees it: a source (the system clock unless one is
// installed) plus an offset that the running app moves forward without running frames, so that the
// headless runner and tests can let hours pass in an instant.
class LocalClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~LocalClock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemLocalClock : public LocalClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// The running app's local time: its clock's reading plus what it has been advanced by.
class LocalTime {
 public:
  LocalTime() = delete;
  static LocalClock::TimePoint Now();
  // Moves the local time of the running app forward by `seconds` (not backward: a negative value is
  // ignored).
  static void Advance(double seconds);
  static double advancedSeconds();
  // Installs the source for the running app (not owned; null goes back to the system clock).
  static void SetClock(const LocalClock* clock);
};

}  // namespace engine
