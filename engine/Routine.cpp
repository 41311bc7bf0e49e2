/*
 * Notes in a coroutine's promise what it is waiting for. Each await_suspend sets the kind of wait
 * and the one field that goes with it, a time, a frame or a condition, for the frame loop to test
 * before resuming.
 */
#include "engine/Routine.hpp"

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace engine {

// The exception ends here: it is logged and the routine goes on to its final suspend.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("routine failed");
  }
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Seconds;
  p.until = App::Current().time() + double(seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::RealSeconds;
  p.until = App::Current().unscaledTime() + double(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Frames;
  p.frame = App::Current().frameCount() + 1;
}

bool WaitUntil::await_ready() noexcept {
  // Null means the condition was already used up or handed over.
  if (!condition) return true;
  if (!(*condition) || (*condition)()) {
    delete condition;
    condition = nullptr;
    return true;
  }
  return false;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Until;
  // The promise owns the condition from here on, so the awaiter must let go of it.
  p.condition.reset(condition);
  condition = nullptr;
}

}  // namespace engine
