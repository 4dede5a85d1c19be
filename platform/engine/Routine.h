#pragma once
// Routines: C++20 coroutines that resume on later frames.
//
//   engine::Routine Parser() {
//     Load();
//     co_await engine::NextFrame{};        // resume after the next frame step
//     co_await engine::WaitSeconds{5};     // resume after 5 s of scaled time
//     co_await engine::WaitUntil{[&] { return done; }};
//   }
//   StartCoroutine(Parser());
//
// A started routine runs at once up to its first wait, then is resumed by
// the runtime after the frame steps. A Routine object owns its coroutine
// frame until it is handed to StartCoroutine; the runtime then owns it and
// destroys it when it ends, when its component is destroyed or its object
// deactivated, or on StopCoroutine. An exception escaping a routine is
// logged and ends that routine.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  enum class WaitKind { None, Frame, ScaledTime, RealTime, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0.0f;  // requested duration; the scheduler turns it into a deadline
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::ScaledTime;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = WaitKind::RealTime;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = WaitKind::Until;
      until = std::move(w.condition);
      return {};
    }
  };

  using Handle = std::coroutine_handle<promise_type>;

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

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
