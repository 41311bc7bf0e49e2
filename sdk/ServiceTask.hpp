#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/App.hpp"
#include "engine/MainThreadQueue.hpp"

namespace sdk {

using Done = std::monostate;

// The outcome of an asynchronous service call. It completes on the main thread (a worker hands its
// result over through the engine's main-thread queue), and every continuation runs on the main thread
// in a later frame, never inside the call that completed the task.
template <class T>
class ServiceTask {
 public:
  // A pending task whose continuations go through the running app's queue (run in place without one).
  ServiceTask() : state_(std::make_shared<State>()) {
    if (engine::App::HasCurrent()) {
      state_->queue = engine::App::Current().mainThread();
      state_->hasQueue = true;
    }
  }

  bool IsCompleted() const { return state_->done; }
  bool IsFaulted() const { return state_->done && state_->fault.has_value(); }
  const std::string& Fault() const {
    static const std::string none;
    return state_->fault ? *state_->fault : none;
  }
  const T& Result() const { return state_->result; }

  // Runs fn(this task) once it has completed. The returned task completes when fn has run, faulted
  // when fn threw.
  ServiceTask<Done> Then(std::function<void(const ServiceTask&)> fn) const {
    ServiceTask<Done> next;
    // Takes the task as an argument rather than holding it, so a task that never completes frees itself.
    auto run = [fn = std::move(fn), next](const ServiceTask& self) mutable {
      try {
        fn(self);
        next.Complete(Done{});
      } catch (const std::exception& e) {
        next.Fail(e.what());
      } catch (...) {
        next.Fail("unknown failure");
      }
    };
    if (state_->done)
      Schedule(std::move(run));
    else
      state_->waiting.push_back(std::move(run));
    return next;
  }

  // Main thread.
  void Complete(T result) {
    if (state_->done) return;
    state_->result = std::move(result);
    Finish();
  }
  void Fail(std::string why) {
    if (state_->done) return;
    state_->fault = std::move(why);
    Finish();
  }

 private:
  struct State {
    bool done = false;
    std::optional<std::string> fault;
    T result{};
    std::vector<std::function<void(const ServiceTask&)>> waiting;
    // Weak: the queue holds posted work that holds this state. Work for an app that has gone is dropped.
    std::weak_ptr<engine::MainThreadQueue> queue;
    bool hasQueue = false;
  };

  void Schedule(std::function<void(const ServiceTask&)> work) const {
    auto self = *this;
    auto run = [self, work = std::move(work)]() mutable { work(self); };
    if (!state_->hasQueue)
      run();
    else if (auto queue = state_->queue.lock())
      queue->Post(std::move(run));
  }
  void Finish() {
    state_->done = true;
    auto waiting = std::exchange(state_->waiting, {});
    for (auto& w : waiting) Schedule(std::move(w));
  }

  std::shared_ptr<State> state_;
};

}  // namespace sdk
