#pragma once
// Timed sequences: coroutines that run one step per frame and may wait.
//   Sequence blink() { while (true) { toggle(); co_await WaitSeconds{0.5f}; } }
// `co_await NextFrame{}` resumes in the next frame, `WaitSeconds` after that much game time,
// `WaitRealSeconds` after real (unscaled) time, `EndOfFrame` after this frame is drawn.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame };

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};

class Sequence {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::NextFrame;
    double amount = 0.0;  // seconds to wait; turned into a due time by the runner

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(NextFrame) { return wait(WaitKind::NextFrame, 0); }
    std::suspend_always await_transform(EndOfFrame) { return wait(WaitKind::EndOfFrame, 0); }
    std::suspend_always await_transform(WaitSeconds w) {
      return wait(WaitKind::GameSeconds, w.seconds);
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      return wait(WaitKind::RealSeconds, w.seconds);
    }

   private:
    std::suspend_always wait(WaitKind k, double seconds) {
      kind = k;
      amount = seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs to the next wait; returns false once the sequence has ended.
  bool resume() {
    if (done()) return false;
    handle_.resume();
    return !handle_.done();
  }
  const promise_type& promise() const { return handle_.promise(); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
