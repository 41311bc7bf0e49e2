#pragma once
#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// Older standard libraries (clang 14's libc++, as the web build uses) have the coroutine support only
// under std::experimental; the compiler looks the traits up there.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A resumable routine: a C++20 coroutine the app's frame loop resumes when its wait is over.
class Routine {
 public:
  enum class Wait { None, Seconds, RealSeconds, Frames, Until };
  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;     // game (or real) time at which the wait ends
    long long frame = 0;  // frame from which a one-frame wait ends
    std::unique_ptr<std::function<bool()>> condition;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

// co_await Seconds(0.3f): resumes in the first frame whose scaled game time reaches the end of the wait.
struct Seconds {
  constexpr Seconds(float s) : seconds(s) {}  // spelled out: not every compiler builds aggregates from ()
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await RealSeconds(1): the same, in unscaled time.
struct RealSeconds {
  constexpr RealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntil{[]{ return ready; }}: checked once per frame.
// The awaiter is trivially destructible on purpose: g++ 12 may destroy a co_await operand twice,
// so the condition lives on the heap and the routine takes it over when it suspends.
struct WaitUntil {
  template <class F>
  WaitUntil(F f) : condition(new std::function<bool()>(std::move(f))) {}
  std::function<bool()>* condition;
  bool await_ready() noexcept;
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
