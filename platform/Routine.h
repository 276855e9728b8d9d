#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Coroutine.h"

namespace marbleth {

class Behaviour;

// Awaitables of a routine.
struct WaitForSeconds {
  double seconds;  // game (frame) time
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame, Until, Child };

class Routine;
struct RoutineState;

// A timed step sequence, written as a coroutine:
//
//   Routine Blink(Node* n) {
//     n->SetActive(false);
//     co_await WaitForSeconds{1.0};
//     n->SetActive(true);
//   }
//
// Start it with Behaviour::StartRoutine (owned by that behaviour, stopped when
// it is disabled or destroyed) or Engine::StartRoutine (owned by the engine;
// see RoutineScheduler). It runs at once up to its first co_await, except
// that one started in its owner's Awake waits for the owner's OnEnable.
// `co_await OtherRoutine()` runs the other routine under the same owner and
// resumes when it has finished. Waits begun in a frame end in a later one
// (except EndOfFrame, which ends in the same frame).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double seconds = 0;
    std::function<bool()> until;
    std::unique_ptr<Routine> child;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(WaitForSeconds w) {
      wait = RoutineWait::Seconds;
      seconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      wait = RoutineWait::NextFrame;
      return {};
    }
    coro::suspend_always await_transform(EndOfFrame) {
      wait = RoutineWait::EndOfFrame;
      return {};
    }
    coro::suspend_always await_transform(WaitUntil w) {
      wait = RoutineWait::Until;
      until = std::move(w.condition);
      return {};
    }
    coro::suspend_always await_transform(Routine r);
  };

  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

inline coro::suspend_always Routine::promise_type::await_transform(Routine r) {
  wait = RoutineWait::Child;
  child = std::make_unique<Routine>(std::move(r));
  return {};
}

// A started routine. Stop() ends it without resuming it again.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const;
  void Stop();
  bool operator==(const RoutineHandle& o) const {
    return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
  }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace marbleth
