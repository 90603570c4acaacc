#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the engine once per frame after every update.
//
//   rc::Routine blink() { while (true) { flip(); co_await rc::seconds(0.5f); } }
//   startRoutine(blink());
//
// A routine runs synchronously until its first co_await. It waits on one of:
//   co_await nextFrame();        the next frame's routine phase
//   co_await seconds(t);         t seconds of game time (frozen while the time scale is 0)
//   co_await realSeconds(t);     t seconds of real time (runs on while game time is frozen)
//   co_await until(predicate);   checked once per frame, in the routine phase
// Whatever it waits for, a suspended routine resumes on the frame after the one it suspended in at the earliest
// (an until() whose condition already holds, or a wait of 0 s, resumes on the next frame, never the same one).
// It stops when it returns, when stopped, or when its component's object is deactivated or destroyed; nothing
// of it runs after its owner is destroyed. Exceptions thrown inside a routine (or its condition) are logged with
// the owner's name and end that routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace rc {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double amount = 0;  // seconds for GameTime/RealTime
  std::function<bool()> predicate;
};

class Routine {
public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;  // what the body threw, taken by the engine after the resume
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  const RoutineWait& wait() const { return handle_.promise().wait; }
  void resume() { handle_.resume(); }
  // What the last resume threw (null when nothing), cleared by taking it.
  std::exception_ptr takeError() { return handle_ ? std::exchange(handle_.promise().error, nullptr) : nullptr; }

private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitable that records what the routine waits for in its promise.
struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline RoutineAwait nextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline RoutineAwait seconds(double t) { return {{WaitKind::GameTime, t, {}}}; }
inline RoutineAwait realSeconds(double t) { return {{WaitKind::RealTime, t, {}}}; }
inline RoutineAwait until(std::function<bool()> predicate) { return {{WaitKind::Until, 0, std::move(predicate)}}; }

// Identifies a started routine so that it can be stopped alone. Zero is "none".
using RoutineId = uint64_t;

}  // namespace rc
